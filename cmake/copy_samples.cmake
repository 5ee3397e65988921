# Puts the sample puzzles beside the program, where the open dialog starts.
# A sample already there is left alone: it may hold the user's saved letters.
file(GLOB samples "${SRC}/*.pzm" "${SRC}/*.pzd")
foreach(sample IN LISTS samples)
  get_filename_component(name "${sample}" NAME)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY "${sample}" DESTINATION "${DST}")
  endif()
endforeach()
