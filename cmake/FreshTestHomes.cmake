# Empties the test suites' home folders and makes one for each suite again.
#   cmake -DROOT=<folder> -DSUITES=<name;name;...> -P FreshTestHomes.cmake
file(REMOVE_RECURSE "${ROOT}")
foreach(_suite IN LISTS SUITES)
  file(MAKE_DIRECTORY "${ROOT}/${_suite}/.config")
endforeach()
