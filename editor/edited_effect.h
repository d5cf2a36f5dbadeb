// What the editor asks of the effect it edits. The editor knows no plug-in
// format: the VST 2.4 build implements this over the effect object (in the
// plug-in's entry point), another format over the parameters its host keeps.
// Threads: the GUI thread, the thread that opens the editor.
#pragma once

#include <cstdint>

class EditedEffect {
 public:
  // The normalised value of parameter index as the effect now holds it.
  virtual float getParameter(int32_t index) = 0;
  // Sets a parameter without telling the host (the EnvMod reset).
  virtual void setParameter(int32_t index, float value) = 0;
  // Sets a parameter the user changed and tells the host of it, as the host's
  // own automation would be.
  virtual void setParameterAutomated(int32_t index, float value) = 0;
  // Start and end of a user gesture on the control with this tag.
  virtual void beginEdit(int32_t tag) = 0;
  virtual void endEdit(int32_t tag) = 0;
  // Asks the host to show the parameters anew (after a preset button).
  virtual void updateDisplay() = 0;
  // Makes the next audio block read the host's tempo and send it to the
  // editor (kTempoDisplay), as it does when the editor opens.
  virtual void checkTempo() = 0;
  // Asks the host to make the editor's window width x height pixels (the
  // user chose another scale); true when it did. A format whose host cannot
  // be asked keeps the default, and the editor then keeps its size.
  virtual bool requestEditorSize(int32_t width, int32_t height) {
    (void)width;
    (void)height;
    return false;
  }
  // The scale the user chose for this instance, to keep with the effect's
  // state (and hand back through SorvoFilterEdit::adoptStoredScale when a
  // session is opened again); a format without such state does nothing.
  virtual void storeEditorScale(float scale) { (void)scale; }

 protected:
  ~EditedEffect() = default;
};
