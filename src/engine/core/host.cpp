/*
 * Keeps a host pointer that is never null, so TheHost needs no check.
 */
#include "engine/core/host.h"

namespace zor {
namespace {

Host g_absent_host;
Host* g_host = &g_absent_host;

}  // namespace

Host& TheHost() { return *g_host; }

void SetHost(Host* host) { g_host = host ? host : &g_absent_host; }

}  // namespace zor
