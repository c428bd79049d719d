// The environment's proxy settings, read as the layer reads them (in either
// spelling: lower case first, then upper case). Private to the layer; the
// public part is declared in inet/WinInet.h.
#pragma once

#include <string>

namespace inet {

// no_proxy, else NO_PROXY; "" when neither is set.
std::string EnvironmentNoProxy();

}  // namespace inet
