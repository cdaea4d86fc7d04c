// The fixture folder embedded at build time by the same generator as the web build.
#pragma once

#include "asset_table.hpp"

namespace shell {

/// tests/unit/fixtures/site, embedded.
const AssetTable& fixture_assets();

}  // namespace shell
