// Qt starts ffmpeg with a vfork-like clone whose child shares our memory, so the thread
// sanitizer believes this process forked while multi-threaded and would stop it at the next
// thread start. The child only execs, so that check does not apply here.
#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_options() { return "die_after_fork=0"; }
#endif
