#pragma once

namespace vexalo {

// Registers the resources of the views (style sheets, images); idempotent. The library that holds
// them is static, so whoever reads them first calls this.
void loadUiResources();

} // namespace vexalo
