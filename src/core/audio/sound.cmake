# orvanta_sound: the audio player interface and its implementation over our mixer, the cue
# tones and WAV writer, and the click kits' asset paths.
orvanta_library(orvanta_sound
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/native_soloud_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wave_file_encoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/audio_cue_tone_library.cpp
    ${CMAKE_CURRENT_LIST_DIR}/click_sound_set_assets.cpp
  DEPS orvanta_base orvanta_domain orvanta_mixer orvanta_decoding orvanta_assets
       Qt6::Core QCoro6::Core)

# orvanta_assets: the application's bundled assets as Qt resources, read as
# ":/assets/audio/click_kits/<kit>/<kit>_<variant>.wav". The click kits are made by
# tools/generate_click_kits.cpp and committed.
file(GLOB_RECURSE orvanta_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/audio/*.wav")
add_library(orvanta_assets STATIC)
qt_add_resources(orvanta_assets "orvanta_assets"
  PREFIX "/"
  BASE "${PROJECT_SOURCE_DIR}"
  FILES ${orvanta_asset_files})
target_link_libraries(orvanta_assets PUBLIC Qt6::Core)
