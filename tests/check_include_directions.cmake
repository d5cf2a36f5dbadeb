# Fails on an include that points up the library graph: each folder may
# include only from itself and the folders below it. SOURCE_DIR is the
# repository root.
set(allowed_engine engine)
set(allowed_params params engine)
set(allowed_log log)
set(allowed_formats/vst2/abi formats/vst2/abi)
set(allowed_formats/clap/abi formats/clap/abi)
set(allowed_formats/vst3/abi formats/vst3/abi)
set(allowed_gui gui)
# The skin generator paints the labels in the toolkit's font.
set(allowed_resources resources gui)
# The plug-in tier sits on the core and below every format: it knows no
# format, editor, GUI, host or tool.
set(allowed_plugin plugin params engine)
set(allowed_formats/vst2 formats/vst2 plugin params engine formats/vst2/abi)
set(allowed_editor editor params engine gui resources)
# The composition root joins the effect and the editor.
set(allowed_formats/vst2/entry.cpp ${allowed_formats/vst2} editor)
# The LV2 plug-in drives the core; its UI module joins the editor to the ports.
set(allowed_formats/lv2 formats/lv2 plugin params engine)
foreach(ui_source edited_ports.h edited_ports.cpp sorvo_filter_ui.h sorvo_filter_ui.cpp ui_entry.cpp)
  set(allowed_formats/lv2/${ui_source} formats/lv2 plugin params engine editor gui)
endforeach()
# The host side. The neutral tier knows no format; each format's loader
# knows the neutral tier and that format's binary interface only; the effect
# loader picks among the loaders.
set(allowed_hosts/effect hosts/effect)
set(allowed_hosts/vst2 hosts/vst2 hosts/effect formats/vst2/abi)
set(allowed_hosts/lv2 hosts/lv2 hosts/effect)
# The LV2 loader counts Drovanelle's editor messages, in the plug-in's own
# atoms.
foreach(loader_source lv2_effect.h lv2_effect.cpp)
  set(allowed_hosts/lv2/${loader_source} ${allowed_hosts/lv2} formats/lv2 engine)
endforeach()
# The CLAP loader stands on its own for now: our CLAP declarations only.
set(allowed_hosts/clap hosts/clap formats/clap/abi)
# Not yet a loader of the neutral tier: the VST 3 layer only.
set(allowed_hosts/vst3 hosts/vst3 formats/vst3/abi)
set(allowed_hosts/loader hosts/loader hosts/effect hosts/vst2 hosts/lv2)
# Discovery opens VST 2.4 modules through the VST 2.4 host support and reads
# LV2 descriptions with lilv.
set(allowed_hosts/discovery hosts/discovery hosts/vst2 formats/vst2/abi hosts/vst3 formats/vst3/abi
  hosts/clap formats/clap/abi)
set(allowed_validator validator hosts formats/vst2/abi formats/lv2)
# The command side, from the bottom: shared basics, VST 2.4 preset files,
# automation, the commands, batch rendering on top of the render command.
set(allowed_cli cli)
set(allowed_presets presets cli hosts/effect hosts/vst2 formats/vst2/abi)
set(allowed_tools tools cli presets automation hosts/effect hosts/loader hosts/discovery hosts/vst2
  formats/vst2/abi)
set(allowed_batch batch tools cli)
# Automation knows no plug-in: the host resolves names and texts for it.
set(allowed_automation automation)
# The command's entry point joins the commands, batch rendering and the
# validator.
set(allowed_tools/main.cpp ${allowed_tools} batch validator)

set(failures "")
foreach(folder engine params log plugin formats/vst2/abi formats/vst3/abi formats/clap/abi gui
    resources formats/vst2 editor formats/lv2 hosts/effect hosts/vst2 hosts/lv2 hosts/vst3
    hosts/clap hosts/loader hosts/discovery validator cli presets automation tools batch)
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    if(DEFINED allowed_${name})
      set(allowed ${allowed_${name}})
    else()
      set(allowed ${allowed_${folder}})
    endif()
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
      set(ok FALSE)
      foreach(prefix IN LISTS allowed)
        string(FIND "${included}" "${prefix}/" position)
        if(position EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        list(APPEND failures "${name} includes ${included}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "includes that point up the library graph:\n  ${text}")
endif()
