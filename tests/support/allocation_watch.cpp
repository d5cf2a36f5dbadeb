#include "tests/support/allocation_watch.h"

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> watching{false};
std::atomic<int> allocations{0};
// Return addresses of the first allocations seen while watching.
std::array<std::atomic<void*>, 64> callers{};

void noteAllocation(void* caller) {
  if (!watching.load(std::memory_order_relaxed)) return;
  const int n = allocations.fetch_add(1, std::memory_order_relaxed);
  if (n < static_cast<int>(callers.size())) callers[n].store(caller, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
  if (size == 0) size = 1;
  return std::malloc(size);
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  void* p = nullptr;
  if (posix_memalign(&p, align < sizeof(void*) ? sizeof(void*) : align, size ? size : 1) != 0)
    return nullptr;
  return p;
}

void* allocateOrThrow(std::size_t size) {
  if (void* p = allocate(size)) return p;
  throw std::bad_alloc();
}

void* allocateAlignedOrThrow(std::size_t size, std::align_val_t alignment) {
  if (void* p = allocateAligned(size, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  noteAllocation(__builtin_return_address(0));
  return allocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  noteAllocation(__builtin_return_address(0));
  return allocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  noteAllocation(__builtin_return_address(0));
  return allocateAlignedOrThrow(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  noteAllocation(__builtin_return_address(0));
  return allocateAlignedOrThrow(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment,
                     const std::nothrow_t&) noexcept {
  noteAllocation(__builtin_return_address(0));
  return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

AllocationWatch::AllocationWatch() {
  allocations = 0;
  for (auto& c : callers) c = nullptr;
  watching = true;
}

void AllocationWatch::stop() { watching = false; }

int AllocationWatch::count() const { return allocations.load(); }

int AllocationWatch::fromLibrary(const std::string& name) const {
  int found = 0;
  for (const auto& c : callers) {
    Dl_info info{};
    void* caller = c.load();
    if (caller == nullptr || dladdr(caller, &info) == 0 || info.dli_fname == nullptr) continue;
    const std::string file = info.dli_fname;
    if (file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0)
      ++found;
  }
  return found;
}
