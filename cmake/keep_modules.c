/* Linked into every program of a sanitized build: libraries opened at run time are never
 * unloaded. LeakSanitizer checks at exit, after SDL has closed the GL driver; memory the
 * driver still held would then show as leaked from an unknown module, beyond any
 * suppression. Kept loaded, the driver's own pointers keep that memory reachable. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
