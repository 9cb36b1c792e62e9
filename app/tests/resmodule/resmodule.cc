// A resource module for the main toolbar's tests: the shared object only
// has to load; the program's resources and the test pictures are in
// OrvAppTestRes.res beside it.
extern "C" int OrvAppTestResMarker()
{
    return 1;
}
