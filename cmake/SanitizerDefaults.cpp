// Default options of the sanitizer runtimes, linked into the tests and fuzz targets of
// sanitized builds so that every run behaves the same, from CTest, fuzz.sh or by hand.
//
// Undefined behaviour stops the run at its first report (a fuzzer then keeps the input).
// Pointer overflow is compiled recoverable so that its one known case, inside the JSON
// library's header, can be suppressed; halt_on_error stops at every other report.
// The suppression files list third-party code only (tests/support/*.supp).

#ifndef VELMORA_SUPPRESSIONS_DIR
#error "VELMORA_SUPPRESSIONS_DIR names the folder of ubsan.supp, lsan.supp and tsan.supp"
#endif

extern "C" {

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:suppressions=" VELMORA_SUPPRESSIONS_DIR "/ubsan.supp";
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "suppressions=" VELMORA_SUPPRESSIONS_DIR "/lsan.supp";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return "suppressions=" VELMORA_SUPPRESSIONS_DIR "/tsan.supp";
}

} // extern "C"
