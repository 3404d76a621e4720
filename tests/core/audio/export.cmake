# Tests of the offline export (orvanta_export).
orvanta_test(orvanta_export_test
  SOURCES
    export/fake_ffmpeg.cpp
    export/ffmpeg_transcoder_test.cpp
    export/export_fakes.cpp
    export/export_render_test.cpp
    export/export_resolver_test.cpp
    export/export_engine_test.cpp
    export/export_integration_test.cpp
    export/export_file_service_test.cpp
    export/thread_sanitizer_options.cpp
  DEPS orvanta_export)
