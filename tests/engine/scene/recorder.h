/*
 * Notes a component's lifecycle hooks as "tag:hook" entries in a journal that several recorders
 * can share, so a test can compare the order of calls across objects.
 */
#pragma once
// A component that writes every lifecycle hook it receives into a shared journal.

#include "engine/scene/scene_object.h"

#include <string>
#include <vector>

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    // Keeps only a reference, so the journal must outlive the component, its destruction included.
    Recorder(Journal& journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}
    void OnCreated() override { Note("created"); }
    void OnActivated() override { Note("active"); }
    void OnStart() override { Note("start"); }
    void OnStep() override {
        if (recordSteps) {
            Note("step");
        }
    }
    void OnDeactivated() override { Note("inactive"); }
    void OnDestroyed() override { Note("destroyed"); }
    bool recordSteps = true;

private:
    void Note(const char* hook) { m_journal.push_back(m_tag + ":" + hook); }
    Journal& m_journal;
    std::string m_tag;
};
