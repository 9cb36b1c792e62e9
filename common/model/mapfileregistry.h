// The process-wide registry of the views that OvcMapFile mapped, keyed by
// each view's base address.
//
// Used from the GUI thread and unlocked, like the rest of the mapped-file
// state. The SIGBUS handler reads it (OvcFindViewHolding) on the faulting
// thread: that lookup only walks the map and allocates nothing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/win/osenv.h"
#include "platform/win/types.h"

// What the registry keeps per view.
struct ClOvcView {
    std::string m_path;    // the file's full path
    HANDLE m_file = nullptr;
    HANDLE m_mapping = nullptr;  // holds the view itself (a ClOsMapping)
    bool m_onCd = false;   // the file lies on a CD drive whose label was read
    std::string m_label;   // that label (m_onCd only)
    const BYTE* m_base = nullptr;
    size_t m_size = 0;     // bytes of the file that the view shows
};

// Adds a view; false when a view is registered at its base already.
bool OvcRegisterView(std::unique_ptr<ClOvcView> view);
// Removes the view at base and hands it back; null when none is there.
std::unique_ptr<ClOvcView> OvcUnregisterView(const void* base);
// The view whose pages (its bytes rounded up to whole pages) hold address; null when none.
const ClOvcView* OvcFindViewHolding(const void* address);
// The number of registered views.
size_t OvcRegisteredViewCount();
