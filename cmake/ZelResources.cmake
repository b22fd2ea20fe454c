# Embeds the program's resources into the binary at build time:
#  - every file in res/ under its name without extension ("file_new" for res/file_new.svg);
#  - every catalogue locale/<lang>.po, compiled with msgfmt, under "mo/<lang>".
# The generated source defines the table that zel::findResource() searches.
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)

function(zel_embed_resources target)
    set(src ${CMAKE_CURRENT_SOURCE_DIR})
    set(gen ${CMAKE_CURRENT_BINARY_DIR}/generated)
    file(GLOB res_files CONFIGURE_DEPENDS ${src}/res/*)
    file(GLOB po_files CONFIGURE_DEPENDS ${src}/locale/*.po)

    set(entries "")
    set(deps "")
    foreach(f IN LISTS res_files)
        get_filename_component(name ${f} NAME_WE)
        list(APPEND entries "${name}=${f}")
        list(APPEND deps ${f})
    endforeach()
    foreach(po IN LISTS po_files)
        get_filename_component(lang ${po} NAME_WE)
        set(mo ${gen}/mo/${lang}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${gen}/mo
            COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
            DEPENDS ${po} VERBATIM)
        list(APPEND entries "mo/${lang}=${mo}")
        list(APPEND deps ${mo})
    endforeach()

    set(out ${gen}/resources_data.cpp)
    string(REPLACE ";" "|" entries_arg "${entries}")
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DENTRIES=${entries_arg}"
                -P ${src}/cmake/EmbedFiles.cmake
        DEPENDS ${deps} ${src}/cmake/EmbedFiles.cmake VERBATIM)
    target_sources(${target} PRIVATE ${out})
endfunction()
