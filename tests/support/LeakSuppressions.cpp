// Under the leak checker: fontconfig keeps a few of its caches to the end of the process when Qt loads fonts, which
// is none of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
