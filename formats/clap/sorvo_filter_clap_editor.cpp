// The editor's side of the CLAP effect: an embedded X11 window the host does
// not resize, drawn at the host's scale or the one the state keeps, idled only
// from the host's timer and, when the host watches it, the window
// connection's descriptor; no thread of the plug-in's own.
#include <cstring>

#include "formats/clap/sorvo_filter_clap.h"

namespace {

// About as often as VST 2.4 hosts idle their editors.
constexpr uint32_t kIdlePeriodMs = 20;

}  // namespace

bool SorvoFilterClap::createEditor(const char* api, bool floating) {
  expectMainThread("gui create");
  if (editorView == nullptr || editorCreated || api == nullptr ||
      std::strcmp(api, clap::kWindowApiX11) != 0 || floating)
    return false;
  if (hostTimers == nullptr) {
    say(clap::kLogError,
        "Drovanelle's editor needs the host's timer support (clap.timer-support) to run, and "
        "this host offers none: the editor does not open");
    return false;
  }
  editorCreated = true;
  // The user's choice for this instance, kept in the state, before the
  // screen's scale the host gives.
  if (core.editorScale() > 0.0f)
    editorView->setScale(core.editorScale());
  else if (hostScale > 0.0)
    editorView->setScale(hostScale);
  return true;
}

void SorvoFilterClap::setHostScale(double scale) {
  expectMainThread("gui set_scale");
  hostScale = scale;
  if (editorView != nullptr && core.editorScale() <= 0.0f) editorView->setScale(scale);
}

bool SorvoFilterClap::requestEditorSize(int32_t width, int32_t height) {
  if (hostGui == nullptr || width <= 0 || height <= 0) return false;
  return hostGui->requestResize(&host, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

void SorvoFilterClap::storeEditorScale(float scale) {
  core.setEditorScale(scale);
  if (hostState != nullptr) hostState->markDirty(&host);
}

void SorvoFilterClap::unregisterEditorServices() {
  if (watchedFd >= 0 && hostFds != nullptr) hostFds->unregisterFd(&host, watchedFd);
  watchedFd = -1;
  if (idleTimer != clap::kInvalidId && hostTimers != nullptr)
    hostTimers->unregisterTimer(&host, idleTimer);
  idleTimer = clap::kInvalidId;
}

void SorvoFilterClap::destroyEditor() {
  if (!editorCreated) return;
  expectMainThread("gui destroy");
  unregisterEditorServices();
  editorView->close();
  editorCreated = false;
}

bool SorvoFilterClap::editorSize(uint32_t& width, uint32_t& height) const {
  expectMainThread("gui get_size");
  if (editorView == nullptr) return false;
  width = editorView->width();
  height = editorView->height();
  return true;
}

bool SorvoFilterClap::embedEditor(const clap::Window& window) {
  expectMainThread("gui set_parent");
  if (!editorCreated || window.api == nullptr || std::strcmp(window.api, clap::kWindowApiX11) != 0 ||
      window.x11 == 0)
    return false;
  unregisterEditorServices();
  editorView->close();
  if (!editorView->open(window.x11)) return false;
  if (!hostTimers->registerTimer(&host, kIdlePeriodMs, &idleTimer)) {
    idleTimer = clap::kInvalidId;
    editorView->close();
    return false;
  }
  // Events are taken in at once when the host watches the connection, and
  // at the next timer otherwise.
  const int fd = editorView->eventDescriptor();
  if (fd >= 0 && hostFds != nullptr && hostFds->registerFd(&host, fd, clap::kPosixFdRead))
    watchedFd = fd;
  return true;
}

void SorvoFilterClap::onTimer(clap::Id timerId) {
  expectMainThread("timer on_timer");
  if (editorCreated && timerId == idleTimer) editorView->idle();
}

void SorvoFilterClap::onFd(int fd) {
  expectMainThread("posix-fd on_fd");
  if (editorCreated && fd == watchedFd) editorView->idle();
}
