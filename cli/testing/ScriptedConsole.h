#pragma once

#include "cli/IConsole.h"
#include "core/base/Text.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace Korvane::Pallox::Cli::Testing {

// A console with scripted keys and lines that records what reaches standard error and whether the keys
// were read with echo off.
class ScriptedConsole final : public IConsole {
public:
    bool Redirected = false;
    std::deque<std::optional<ConsoleKey>> Keys;
    std::deque<std::optional<Core::Base::Text>> Lines;
    Core::Base::Text Error;
    int HiddenSessions = 0;
    bool HiddenSessionOpen = false;
    int LinesRead = 0;
    // Runs while a line is being typed.
    std::function<void()> WhileTyping;

    bool InputIsRedirected() override { return Redirected; }
    void WriteError(Core::Base::TextView text) override { Error += text; }
    std::unique_ptr<IConsoleKeys> BeginHiddenInput() override {
        ++HiddenSessions;
        return std::make_unique<Keyboard>(*this);
    }
    std::optional<Core::Base::Text> ReadLine() override {
        ++LinesRead;
        if (WhileTyping) {
            WhileTyping();
        }
        if (Lines.empty()) {
            return std::nullopt;
        }
        auto line = Lines.front();
        Lines.pop_front();
        return line;
    }

private:
    class Keyboard final : public IConsoleKeys {
    public:
        explicit Keyboard(ScriptedConsole& console) : console_(console) { console_.HiddenSessionOpen = true; }
        ~Keyboard() override { console_.HiddenSessionOpen = false; }
        std::optional<ConsoleKey> ReadKey() override {
            EXPECT_TRUE(console_.HiddenSessionOpen);
            if (console_.Keys.empty()) {
                return std::nullopt;
            }
            auto key = console_.Keys.front();
            console_.Keys.pop_front();
            return key;
        }

    private:
        ScriptedConsole& console_;
    };
};

} // namespace Korvane::Pallox::Cli::Testing
