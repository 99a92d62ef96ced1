#pragma once
// What the view and the command table ask of playback (implemented in app/
// over the engine of midi/): the Play commands, Stop, the preview of a typed
// note, the MIDI preferences, the exports and the practice settings.
enum class PlayCommand { Song, FromCursor, Selection };

class IPlaybackCommands {
 public:
  virtual ~IPlaybackCommands() = default;
  virtual void Play(PlayCommand command) = 0;
  // Returns at once; the view is idle again when it returns.
  virtual void Stop() = 0;
  // Returns when no worker plays any more (before the document is replaced
  // and before the view goes).
  virtual void StopPlaybackAndWait() = 0;
  // The note at the cursor has just been typed.
  virtual void PreviewEnteredNote() = 0;
  virtual void MidiPreferences() = 0;
  virtual void ExportMidi() = 0;
  virtual void ExportAudio() = 0;
  // Practice playback, applied when a playback starts; off by default.
  virtual int Speed() const = 0;  // percent, 50..150
  virtual void SetSpeed(int percent) = 0;
  virtual bool CountIn() const = 0;
  virtual void SetCountIn(bool on) = 0;
  virtual bool PlayEffects() const = 0;
  virtual void SetPlayEffects(bool on) = 0;
};
