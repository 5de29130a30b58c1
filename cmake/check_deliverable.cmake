# Fails unless FILE exports exactly the four COM entry points, under their plain names, and imports
# only libraries that are part of Windows. Run with -DOBJDUMP=... -DFILE=... -P.
cmake_minimum_required(VERSION 3.25)

set(entry_points DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
set(system_libraries advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll
  odbc32.dll ole32.dll oleaut32.dll shell32.dll urlmon.dll user32.dll winspool.drv)

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)

string(REGEX MATCH "Name Pointer\\] Table\n(\t[^\n]*\n)*" table "${dump}")
string(REGEX MATCHALL "[^ \n]+\n" exports "${table}")
list(TRANSFORM exports STRIP)
list(REMOVE_ITEM exports Table)
if(NOT exports STREQUAL entry_points)
  message(FATAL_ERROR "${FILE} exports ${exports}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
list(TRANSFORM imports REPLACE "DLL Name: " "")
list(TRANSFORM imports TOLOWER)
list(REMOVE_ITEM imports ${system_libraries})
if(imports)
  message(FATAL_ERROR "${FILE} imports ${imports}")
endif()
