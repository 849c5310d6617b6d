# cmake -DOUT=<file.cpp> -DFILES=<a.wgsl;b.wgsl> -P EmbedText.cmake
# Writes each file's text as a raw string constant app::embedded_wgsl_<stem>.
set(body "// Generated from the shader sources; do not edit.\nnamespace app {\n")
foreach(f ${FILES})
  get_filename_component(stem ${f} NAME_WE)
  file(READ ${f} text)
  string(APPEND body "extern const char* const embedded_wgsl_${stem};\nconst char* const embedded_wgsl_${stem} = R\"wgsl_source(${text})wgsl_source\";\n")
endforeach()
string(APPEND body "}  // namespace app\n")
file(WRITE ${OUT} "${body}")
