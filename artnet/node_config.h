// Configuring the selected node: whether a request reads the node's settings or writes the page's.
#pragma once

namespace lumivane {

enum class RequestMode { Read, Write };

}  // namespace lumivane
