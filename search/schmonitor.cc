#include "search/schmonitor.h"

void ClSchMonitor::Start(ClFind* /*find*/) {}

void ClSchMonitor::Close() {}

void ClSchMonitor::AddNode(const void* /*key*/, int /*level*/, LPCSTR /*text*/) {}

void ClSchMonitor::OnEnter(const void* /*key*/, const ClDocId& /*current*/, const ClDocId& /*argument*/, int /*mode*/) {}

void ClSchMonitor::OnLeave(const void* /*key*/, const ClDocId& /*current*/, const ClDocId& /*result*/) {}
