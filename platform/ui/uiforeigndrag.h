// The data of a drag that another program runs, over a window of this one.
//
// While the drag is over the window its formats are known by name but
// their bytes are the other program's: a format is offered when this
// process has registered it and the drag offers it under the name the
// toolkit gives it on the display, and its bytes are fetched from the
// other program the first time a reader asks (over the window or at the
// drop), then kept. At the drop every offered format is fetched, so that
// a reader keeping the data after the drop still has all of it. The bytes
// are exactly what arrived, with their length; nothing in them is trusted
// here. A fetch runs the event loop until the answer comes; a drag move
// reported meanwhile must not reach the target (UiForeignDragFetching).
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/com/oledatasource.h"

typedef struct _GdkDragContext GdkDragContext;

class ClUiForeignDrag : public COleDataSource {
public:
    // The bytes offered under a name on the display, or false.
    using Fetch = std::function<bool(const std::string& name, std::vector<BYTE>* bytes)>;

    // Offers each format under its name on the display.
    ClUiForeignDrag(const std::map<CLIPFORMAT, std::string>& offered, Fetch fetch);

    // Fetches every offered format not fetched yet.
    void FetchAll();

protected:
    BOOL OnRenderData(const FORMATETC* format, STGMEDIUM* medium) override;

private:
    // The bytes of format, fetched once; false when they cannot be had.
    bool Bytes(CLIPFORMAT format, std::vector<BYTE>** bytes);

    Fetch m_fetch;
    std::map<CLIPFORMAT, std::string> m_names;
    std::map<CLIPFORMAT, std::vector<BYTE>> m_fetched;
    std::map<CLIPFORMAT, bool> m_failed;
};

// The data of the drag another program runs in context: the registered
// formats it offers, fetched through the display's drag selection (one
// reference, the caller's); null without a context.
ClUiForeignDrag* UiForeignDragData(GdkDragContext* context);
// Whether a fetch is waiting for the other program's answer now.
bool UiForeignDragFetching();
