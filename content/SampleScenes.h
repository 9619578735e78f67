#pragma once

#include <any>
#include <string>

#include "framework/scenes/DialogBase.h"
#include "framework/scenes/DialogShade.h"
#include "framework/scenes/ScreenRoot.h"

namespace content {

// Small scenes that take every road of the scene director and the dialog manager: two screens
// and two dialogs, each with a canvas, a panel and an animator whose "Show" and "Hide" states
// scale the panel in and out over TransitionSeconds and report their ends with OnShown and
// OnHidden. The first screen's panel has a button that opens the notice; the notice's panel
// has a vertically scrolling list.
struct SampleScenes {
    static constexpr const char* Screen = "Sample Screen";
    static constexpr const char* OtherScreen = "Sample Screen B";
    static constexpr const char* Notice = "Sample Notice";
    static constexpr const char* Question = "Sample Question";
    static constexpr float TransitionSeconds = 0.2f;
    // The screen's button that opens the notice, and the notice's scrolling list.
    static constexpr const char* NoticeButton = "Notice Button";
    static constexpr const char* ScrollList = "Scroll List";
};

// The sample screens' root: keeps the data it was opened with.
class SampleScreen : public orvo::ScreenRoot {
  public:
    void OnSceneReady(const std::any& data) override;

    std::string title;
};

// The sample dialogs' root: keeps its data, counts its openings and closes, and answers with a
// text.
class SampleDialog : public orvo::DialogBase {
  public:
    void OnSceneReady(const std::any& data) override;
    void OnOpened() override;
    bool CloseWithResult(const std::any& result) override;
    // Close with the answer as the result.
    bool Answer(const std::string& text) { return CloseWithResult(std::any(text)); }

    std::string title;
    int openedCount = 0;
    int closeCount = 0;
};

// A shade that only marks itself shown or hidden and counts how often it changed.
class SampleShade : public orvo::DialogShade {
  public:
    bool Show() override;
    bool Hide() override;

    int showCount = 0;
    int hideCount = 0;
};

// Register the sample scenes' builders (again: the same builders).
void RegisterSampleScenes();

}  // namespace content
