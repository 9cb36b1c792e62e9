#include "search/schmonitor.h"

void ClSchMonitor::Start(ClFind* /*find*/) {}

void ClSchMonitor::Close() {}

void ClSchMonitor::AddNode(const void* /*key*/, int /*level*/, LPCSTR /*text*/) {}
