// Default options of the sanitizer runtimes, linked into the game, the tests and fuzz targets of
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

// intercept_tls_get_addr=0: the runtime of gcc 12 guesses where a thread's dynamic TLS block
// starts from the 16 bytes before it whenever the block lies 16 bytes past a page boundary, which
// blocks from the address sanitizer's own heap often do; it then takes the allocator's chunk
// header for glibc's, and the leak check at exit scans a nonsense range (0xd6d-0x1800001102 once)
// and dies in its tracer ("Tracer caught signal 11", with a misleading hint at ptrace).
// Without the interception the check only loses those blocks as roots of its own, so it can
// report more, never less; their contents are still scanned, as heap chunks glibc points at.
__attribute__((visibility("default"), used)) const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0:suppressions=" VELMORA_SUPPRESSIONS_DIR "/lsan.supp";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_options() {
    return "suppressions=" VELMORA_SUPPRESSIONS_DIR "/tsan.supp";
}

} // extern "C"
