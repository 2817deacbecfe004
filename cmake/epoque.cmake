# Keeps the date what is built is dated with (SOURCE_DATE_EPOCH, debian/changelog's when make
# sets it) in a file that changes only with it: what carries the date depends on that file, and
# is made again when the date changes. The file is there even when no date is given.
# Usage: cmake -DSORTIE=FILE -P epoque.cmake
set(valeur "$ENV{SOURCE_DATE_EPOCH}")
if(EXISTS ${SORTIE})
    file(READ ${SORTIE} ancienne)
    if(ancienne STREQUAL valeur)
        return()
    endif()
endif()
file(WRITE ${SORTIE} "${valeur}")
