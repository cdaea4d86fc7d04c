// Secrets kept in the data directory when they are not given as settings.
#pragma once

#include <filesystem>
#include <string>

namespace app {

/// Reads `<data_dir>/<name>`, or writes a new random hex secret of `bytes` bytes there (mode 0600).
std::string load_or_create_secret(const std::filesystem::path& data_dir, const std::string& name,
                                  std::size_t bytes);

/// Reads `<data_dir>/<name>`, or writes a new random string of `length` decimal digits there.
std::string load_or_create_digits(const std::filesystem::path& data_dir, const std::string& name,
                                  std::size_t length);

}  // namespace app
