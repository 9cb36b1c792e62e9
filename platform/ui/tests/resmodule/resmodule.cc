// A resource module for the window tests: the shared object only has to
// load; its pictures are in OrvUiTestRes.res beside it.
extern "C" int OrvUiTestResMarker()
{
    return 1;
}
