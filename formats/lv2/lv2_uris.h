// The bundle's own URIs: the plug-in, its editor, the presets, the messages
// between the plug-in and its editor, and the keys of its saved state. They
// name what hosts store in sessions, so they never change.
#pragma once

namespace lv2_uris {

constexpr char kPlugin[] = "urn:vandrek:drovanelle";
constexpr char kUi[] = "urn:vandrek:drovanelle:ui";
// Followed by the preset's name in lower case, words joined by '-'.
constexpr char kPresetPrefix[] = "urn:vandrek:drovanelle:preset:";

// Plug-in to editor, one event per message: an object of type kMessage with
// kMessageIndex (atom:Int) and kMessageValue (atom:Float). Indices above 29 are
// the engine's editor messages; 0..29 give the value the engine now holds for
// that parameter, sent when a linked change moved it and when the editor
// opens.
constexpr char kMessage[] = "urn:vandrek:drovanelle#Message";
constexpr char kMessageIndex[] = "urn:vandrek:drovanelle#index";
constexpr char kMessageValue[] = "urn:vandrek:drovanelle#value";
// Editor to plug-in: an object of this type says the editor has just opened;
// the plug-in sends the 30 parameter values, reads the host tempo anew and
// sends its messages from then on. One of kEditorClosed stops them: like the
// VST 2.4 editor, which drops every message while its window is closed, and
// so that a host showing only its generic controls gets no messages at all.
constexpr char kEditorOpened[] = "urn:vandrek:drovanelle#EditorOpened";
constexpr char kEditorClosed[] = "urn:vandrek:drovanelle#EditorClosed";
// Editor to plug-in: an object of this type with kMessageValue (atom:Float) is
// the scale the user chose for this instance's editor, kept with the state.
// Plug-in to editor: when the editor opens and the state holds such a scale, a
// kMessage with index kStoredEditorScaleIndex (beyond the engine's) and it.
constexpr char kEditorScale[] = "urn:vandrek:drovanelle#EditorScale";
constexpr int kStoredEditorScaleIndex = 48;

// Saved state: the effect's whole setting as the plug-in tier's blob (an
// atom:Chunk), and the 30 control port values last read (an atom:Vector of
// atom:Float). Sessions saved before the blob carry the 30 parameter values
// as the engine held them instead, an atom:Vector of atom:Float.
constexpr char kStateSetting[] = "urn:vandrek:drovanelle#setting";
constexpr char kStatePortValues[] = "urn:vandrek:drovanelle#portValues";
constexpr char kStateParameters[] = "urn:vandrek:drovanelle#parameters";

}  // namespace lv2_uris
