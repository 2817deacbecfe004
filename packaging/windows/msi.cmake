# Makes the MSI the same bytes from the same source: the package code is named after what the
# package holds, the files it holds are dated, and wixl and msibuild run at, SOURCE_DATE_EPOCH
# when it is set (make sets it to the last commit's). wixl reads each file by a name relative to
# the folder the package is gathered in.
# Usage: cmake -DCONTENU=DIR -DPROGRAMME=EXE -DSORTIE=MSI -DCODE_MISE_A_JOUR=GUID -DWIXL=WIXL
#              -DMSIBUILD=MSIBUILD -DMSIINFO=MSIINFO -P msi.cmake
file(COPY_FILE ${PROGRAMME} ${CONTENU}/kaldun.exe)

# A package code of its own for each different package, as Windows Installer wants it.
set(empreintes "")
foreach(fichier kaldun.exe kaldun.wxs Qt-source.txt LICENCE-GPL-3.0.txt LICENCE-LGPL-3.0.txt
        kaldun.ico)
    file(SHA256 ${CONTENU}/${fichier} empreinte)
    string(APPEND empreintes "${fichier}=${empreinte};")
endforeach()
string(UUID code_paquet NAMESPACE ${CODE_MISE_A_JOUR} NAME "${empreintes}" TYPE SHA1 UPPER)

set(env "")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    # The files in the package's cabinet carry their dates, and the package its own.
    file(GLOB fichiers ${CONTENU}/*)
    execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${fichiers} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND date -u -d @$ENV{SOURCE_DATE_EPOCH} "+%Y-%m-%d %H:%M:%S"
        OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    # The clock stopped at that time (faketime's -f: an absolute time, frozen).
    set(env ${CMAKE_COMMAND} -E env TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f ${date})
endif()
execute_process(COMMAND ${env} ${WIXL} -a x64 -o ${SORTIE} kaldun.wxs
    WORKING_DIRECTORY ${CONTENU} COMMAND_ERROR_IS_FATAL ANY)

# wixl draws the package code at random: it is replaced, the rest of the summary kept.
execute_process(COMMAND ${MSIINFO} suminfo ${SORTIE} OUTPUT_VARIABLE resume
    COMMAND_ERROR_IS_FATAL ANY)
foreach(champ Subject Author Template)
    string(REGEX MATCH "${champ}: ([^\n]*)" trouve "${resume}")
    set(${champ} "${CMAKE_MATCH_1}")
endforeach()
execute_process(COMMAND ${env} ${MSIBUILD} ${SORTIE} -s "${Subject}" "${Author}" "${Template}"
    {${code_paquet}} COMMAND_ERROR_IS_FATAL ANY)
