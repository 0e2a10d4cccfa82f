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

# Fails unless every text is a whole trace line's ending in the last output, each after the one
# before it.
function(expect_in_order)
    set(rest "${last_output}")
    foreach(text IN LISTS ARGN)
        string(FIND "${rest}" "${text}\n" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "the trace lacks '${text}' after the lines before it\n${last_output}")
        endif()
        string(LENGTH "${text}" length)
        math(EXPR next "${at} + ${length}")
        string(SUBSTRING "${rest}" ${next} -1 rest)
    endforeach()
endfunction()

# The trace of a whole visit's anagram: each placement ("slot:letter clip") with its clip, then
# the spelled name, the completion, the word and the way back to the menu.
function(expect_anagram word_clip)
    set(lines "")
    set(spelled "")
    foreach(placement IN LISTS ARGN)
        string(REPLACE ":" ";" parts "${placement}")
        list(GET parts 0 slot)
        list(GET parts 1 clip)
        list(APPEND lines "event LetterSaved {0: ${slot}}" "sound Sounds/LettersAudio/${clip}")
        list(APPEND spelled "${slot}:${clip}")
    endforeach()
    list(SORT spelled COMPARE NATURAL)
    foreach(entry IN LISTS spelled)
        string(REPLACE ":" ";" parts "${entry}")
        list(GET parts 1 clip)
        list(APPEND lines "sound Sounds/LettersAudio/${clip}")
    endforeach()
    list(APPEND lines "event AnagramCompleted" "sound Sounds/WordsAudio/${word_clip}"
         "scene MainMenu")
    expect_in_order(${lines})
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
elseif(CASE STREQUAL "visit-mercury")
    run_script("${SCRIPTS}/visit_mercury.txt" 0 "scene MainMenu")
    expect_anagram(mercury 0:m 1:e 5:r 2:r 3:c 4:u 6:y)
elseif(CASE STREQUAL "visit-jupiter")
    run_script("${SCRIPTS}/visit_jupiter.txt" 0 "scene MainMenu")
    expect_anagram(JÚPITERes 0:Jes 1:Úes 2:Pes 3:Ies 4:Tes 5:Ees 6:Res)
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
elseif(CASE STREQUAL "mercury")
    run_script("${SCRIPTS}/mercury_visit.txt" 0 "event SetUpAnaGram")
    foreach(check "event PuzzlePiceInPlace:4" "event PropInPlace:7")
        string(REPLACE ":" ";" parts "${check}")
        list(GET parts 0 text)
        list(GET parts 1 wanted)
        string(REGEX MATCHALL "${text}" found "${last_output}")
        list(LENGTH found count)
        if(NOT count EQUAL wanted)
            message(FATAL_ERROR "mercury_visit.txt: ${count} '${text}' lines, expected ${wanted}")
        endif()
    endforeach()
else()
    message(FATAL_ERROR "unknown case ${CASE}")
endif()
