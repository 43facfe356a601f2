// A library that lies beside the binding tests and nowhere in the system folder: the default search order
// finds it, a load from the system folder alone must not.
extern "C" __declspec(dllexport) int KorvaneSearchProbe() {
    return 1;
}
