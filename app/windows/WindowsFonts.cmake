# The faces the forms print with, laid beside the Windows program in "fonts", which the program
# adds to its font database: where Windows lacks one (Arial Narrow comes only with Office,
# Roboto not at all), and on the command line's offscreen platform, which sees no system font,
# the metric-compatible face stands in, as fontconfig makes it do on Linux. From Debian's font
# packages, each package's licence beside its faces.
set(font_root /usr/share/fonts/truetype)
set(windows_fonts
    ${font_root}/liberation/LiberationSans-Regular.ttf
    ${font_root}/liberation/LiberationSans-Bold.ttf
    ${font_root}/liberation/LiberationSans-Italic.ttf
    ${font_root}/liberation/LiberationSans-BoldItalic.ttf
    ${font_root}/liberation/LiberationSansNarrow-Regular.ttf
    ${font_root}/liberation/LiberationSansNarrow-Bold.ttf
    ${font_root}/liberation/LiberationSansNarrow-Italic.ttf
    ${font_root}/liberation/LiberationSansNarrow-BoldItalic.ttf
    ${font_root}/liberation/LiberationSerif-Regular.ttf
    ${font_root}/liberation/LiberationSerif-Bold.ttf
    ${font_root}/liberation/LiberationSerif-Italic.ttf
    ${font_root}/liberation/LiberationSerif-BoldItalic.ttf
    ${font_root}/liberation/LiberationMono-Regular.ttf
    ${font_root}/liberation/LiberationMono-Bold.ttf
    ${font_root}/liberation/LiberationMono-Italic.ttf
    ${font_root}/liberation/LiberationMono-BoldItalic.ttf
    ${font_root}/crosextra/Carlito-Regular.ttf
    ${font_root}/crosextra/Carlito-Bold.ttf
    ${font_root}/crosextra/Carlito-Italic.ttf
    ${font_root}/crosextra/Carlito-BoldItalic.ttf
    ${font_root}/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
    ${font_root}/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
    ${font_root}/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf
    ${font_root}/roboto/unhinted/RobotoTTF/Roboto-BoldItalic.ttf
    # Tahoma's regular face alone: Wine's bold one draws strokes as thin as the regular.
    /usr/share/wine/fonts/tahoma.ttf)
set(windows_font_packages fonts-liberation fonts-crosextra-carlito fonts-roboto-unhinted
    fonts-wine)

set(CORREO_WINDOWS_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(font_outputs "")
foreach(font ${windows_fonts})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install the font packages of tools/packages.")
  endif()
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${CORREO_WINDOWS_FONT_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${font} ${CORREO_WINDOWS_FONT_DIR}/${name}
                     DEPENDS ${font})
  list(APPEND font_outputs ${CORREO_WINDOWS_FONT_DIR}/${name})
endforeach()
foreach(package ${windows_font_packages})
  set(licence /usr/share/doc/${package}/copyright)
  add_custom_command(OUTPUT ${CORREO_WINDOWS_FONT_DIR}/${package}.copyright
                     COMMAND ${CMAKE_COMMAND} -E copy ${licence}
                             ${CORREO_WINDOWS_FONT_DIR}/${package}.copyright
                     DEPENDS ${licence})
  list(APPEND font_outputs ${CORREO_WINDOWS_FONT_DIR}/${package}.copyright)
endforeach()
add_custom_target(windows_fonts DEPENDS ${font_outputs})
add_dependencies(correo-veldoran windows_fonts)
