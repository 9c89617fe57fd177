# Writes OUTPUT, the source that tells this build from others. The version's last number counts the commits.

function(ask_git variable fallback)
    execute_process(COMMAND git ${ARGN} WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR} RESULT_VARIABLE failed
                    OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(failed)
        set(answer ${fallback})
    endif()
    set(${variable} ${answer} PARENT_SCOPE)
endfunction()

ask_git(commits 0 rev-list --count HEAD)
ask_git(revision 0000000 rev-parse HEAD)
string(SUBSTRING ${revision} 0 7 revision)
string(TIMESTAMP date "%Y-%m-%d %H:%M:%S")

file(WRITE ${OUTPUT} "#include \"game/BuildStamp.h\"

const game::BuildStamp game::kBuildStamp{\"${VERSION}.${commits}\", \"${date}\", \"${revision}\"};
")
