// A shared object that is not a server file: it has no DllGetClassObject.
extern "C" int OrvTestNoEntryMarker() { return 1; }
