# Runs the game binary headless on automation scripts, in order, on one fresh data folder, and
# checks each run's exit code and trace.
#   -DGAME=<binary> -DSCRIPTS=<folder of scripts> -DWORK=<scratch folder> -DCASE=<name>
cmake_minimum_required(VERSION 3.25)

set(data "${WORK}/data")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${data}")
set(seed 20261223)

# Runs one script; fails unless the exit code is expected and the trace matches pattern.
function(run_script script expected_code pattern)
    execute_process(
        COMMAND "${GAME}" --headless --trace --seed ${seed} --data-dir "${data}" --script "${script}"
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT code STREQUAL "${expected_code}")
        message(FATAL_ERROR "${script}: exit code ${code}, expected ${expected_code}\n${out}\n${err}")
    endif()
    if(NOT out MATCHES "${pattern}")
        message(FATAL_ERROR "${script}: the trace lacks '${pattern}'\n${out}\n${err}")
    endif()
    set(last_output "${out}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "first-start")
    run_script("${SCRIPTS}/first_start.txt" 0 "scene Game")
    run_script("${SCRIPTS}/second_start.txt" 0 "scene Game")
elseif(CASE STREQUAL "gate")
    run_script("${SCRIPTS}/gate_read.txt" 0 "gate [a-z]+ & [a-z]+")
    string(REGEX MATCH "gate ([a-z]+) & ([a-z]+)" words "${last_output}")
    set(digits zero one two three four five six seven eight nine)
    list(FIND digits "${CMAKE_MATCH_1}" FIRST)
    list(FIND digits "${CMAKE_MATCH_2}" SECOND)
    set(WORDS "${CMAKE_MATCH_1} & ${CMAKE_MATCH_2}")
    configure_file("${SCRIPTS}/gate_open.txt.in" "${WORK}/gate_open.txt" @ONLY)
    file(REMOVE_RECURSE "${data}")
    file(MAKE_DIRECTORY "${data}")
    run_script("${WORK}/gate_open.txt" 0 "url https?://")
elseif(CASE STREQUAL "language")
    run_script("${SCRIPTS}/language_pick.txt" 0 "Language Clicked")
    run_script("${SCRIPTS}/language_check.txt" 0 "scene MainMenu")
elseif(CASE STREQUAL "back-quit")
    run_script("${SCRIPTS}/back_quit.txt" 0 "quit 0")
elseif(CASE STREQUAL "explorer")
    run_script("${SCRIPTS}/explorer_tour.txt" 0 "scene Game")
    # Every narration clip, in order: letters in capitals, the word, the description in English
    # only; the Italian Saturn ends with its word.
    string(REGEX MATCHALL "sound Sounds/(LettersAudio|WordsAudio|Details)/[^\n]*" heard
           "${last_output}")
    list(TRANSFORM heard REPLACE "^sound Sounds/" "")
    set(expected
        LettersAudio/M LettersAudio/E LettersAudio/R LettersAudio/C LettersAudio/U
        LettersAudio/R LettersAudio/Y WordsAudio/MERCURY Details/MERCURY_details
        LettersAudio/M LettersAudio/O LettersAudio/O LettersAudio/N WordsAudio/MOON
        Details/MOON_details
        LettersAudio/Sit LettersAudio/Ait LettersAudio/Tit LettersAudio/Uit LettersAudio/Rit
        LettersAudio/Nit LettersAudio/Oit WordsAudio/SATURNOit)
    if(NOT heard STREQUAL expected)
        message(FATAL_ERROR "narration clips\n  heard:    ${heard}\n  expected: ${expected}")
    endif()
else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()
