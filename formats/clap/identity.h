// Who the plug-in is to a CLAP host: its ID (reverse-domain, our vendor's
// name as in the LV2 URI urn:vandrek:drovanelle), name, vendor, version and
// the features a host's browser files it under.
#pragma once

namespace clap_identity {

inline constexpr char kPluginId[] = "com.vandrek.drovanelle";
inline constexpr char kName[] = "Drovanelle";
inline constexpr char kVendor[] = "Vandrek";
inline constexpr char kDescription[] = "Stereo swept filter: triggered resonant filter sweeps";
inline constexpr char kPresetProviderId[] = "com.vandrek.drovanelle.factory-programs";

}  // namespace clap_identity
