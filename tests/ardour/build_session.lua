-- Makes a session for the render tests, as a user would in Ardour: a stereo
-- track with the plug-in inserted, a program and parameter values set, a fixed
-- tempo; then saves it. The harness adds the input file and the session range.
-- Arguments: folder name plugin-type plugin-id program tempo [index=value]...
local folder, name, plugin_type, plugin_id, program, tempo = arg[1], arg[2], arg[3], arg[4], arg[5], tonumber (arg[6])

-- The engine runs, as in a user's session: a VST 3 plug-in tells Ardour of
-- a program's values in its processing, which Ardour's controls then take.
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
assert (create_session (folder, name, 44100), "cannot create the session")

local tempo_map = Temporal.TempoMap.write_copy ()
tempo_map:set_tempo (Temporal.Tempo (tempo, tempo, 4), Temporal.timepos_t (0))
Temporal.TempoMap.update (tempo_map)

local track = Session:new_audio_track (2, 2, nil, 1, "input", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, false, false):front ()
-- Ardour connects a new track to the master bus on a thread of its own,
-- which may not have done so when the session is saved.
for c = 0, 1 do
  local output = track:output ():audio (c)
  local master = Session:master_out ():input ():audio (c):name ()
  if not output:connected_to (master) then
    assert (track:output ():connect (output, master, nil) == 0, "cannot connect the track")
  end
end
local insert = ARDOUR.LuaAPI.new_plugin (Session, plugin_id, ARDOUR.PluginType[plugin_type], "")
assert (not insert:isnil (), "Ardour does not know the plug-in " .. plugin_id)
assert (track:add_processor_by_index (insert, 0, nil, true) == 0, "cannot insert the plug-in")

-- The program only once the plug-in is inserted: new_plugin's own preset
-- argument makes Ardour 7.3 crash on a VST 2.4 plug-in with an editor.
if program ~= "" then
  local plugin = insert:to_insert ():plugin (0)
  local preset = plugin:preset_by_label (program)
  assert (preset, "no program " .. program)
  assert (plugin:load_preset (preset), "cannot load the program " .. program)
  ARDOUR.LuaAPI.usleep (200000)
  -- Without its editor window Ardour leaves its own controls at the values
  -- they had and saves those beside the program: they take the program's.
  for index = 0, plugin:parameter_count () - 1 do
    local value, arguments = ARDOUR.LuaAPI.get_processor_param (insert, index, true)
    if not arguments[3] then break end
    -- (refused for the plug-in's output controls)
    ARDOUR.LuaAPI.set_processor_param (insert, index, value)
  end
end

for i = 7, #arg do
  local index, value = arg[i]:match ("^(%d+)=(.+)$")
  assert (ARDOUR.LuaAPI.set_processor_param (insert, tonumber (index), tonumber (value)),
          "cannot set parameter " .. arg[i])
end

-- Off the dummy sound card: its outputs have a quarter period of latency,
-- which Ardour compensates by running the track's processors 256 samples
-- ahead of the timeline, in blocks that then start 256 samples into it.
assert (Session:master_out ():output ():disconnect_all (nil) == 0, "cannot disconnect the master bus")

Session:save_state ("", false, false, false, false, false)
close_session ()
