# Keeps the date what is built is dated with (SOURCE_DATE_EPOCH, debian/changelog's when make
# sets it) in a file that changes only with it: what carries the date depends on that file, and
# is made again when the date changes.
# Usage: cmake -DSORTIE=FILE -P epoque.cmake
set(valeur "$ENV{SOURCE_DATE_EPOCH}")
set(ancienne "")
if(EXISTS ${SORTIE})
    file(READ ${SORTIE} ancienne)
endif()
if(NOT ancienne STREQUAL valeur)
    file(WRITE ${SORTIE} "${valeur}")
endif()
