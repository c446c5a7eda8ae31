#pragma once

// Every line of "text.txt" by name, in the file's order: each id is a
// Swedish line followed by its English line.
enum TextId : int {
    text_game_name,
    text_play,
    text_options,
    text_credits,
    text_quit,
    text_back,
    text_language,
    text_swedish,
    text_english,
    text_volume,
    text_music,
    text_sound_effects,
    text_controls,
    text_key_left, // "%i" is the player; the four in ControlAction order
    text_key_right,
    text_key_thrust,
    text_key_fire,
    text_loading,       // "%s" is the playfield
    text_bad_graphics,  // "%s" is the datafile
    text_bad_playfield, // "%s" is the playfield
    text_paused,
    text_round_won, // "%i" is the winner
    text_draw,
    // The remarks on the results screen; "%i" is the player they are about.
    text_remark_wins,
    text_remark_victory,
    text_remark_champion,
    text_remark_flew_best,
    text_remark_more_practice,
    text_remark_close_not_enough,
    text_remark_close_match,
    text_remark_nice_flying,
    text_remark_on_top,
    text_remark_crushed,
    text_remark_clear_win,
    text_remark_hero,
    text_remark_time_to_practise,
    text_remark_pro,
    text_remark_well_beaten,
    text_play_again, // "%s" is the remark
    text_yes,
    text_menu,
    text_choose_style,
    text_style_strict,
    text_style_lenient,
    text_style_bouncy,
    text_choose_playfield,
    text_unused_46,
    text_unused_47,
    text_random_from_all,
    text_random_standard,
    text_random_special,
    text_every_playfield,
    text_round_go_on, // under "Player %i wins the round!"
    // Under the selected style in the play menu.
    text_note_bouncy,
    text_note_lenient,
    text_note_strict,
    // The controls menu and its capture boxes.
    text_controls_player, // "%i" is the player
    text_controls_both,
    text_capture_current, // "%s" is the key the control has now
    text_players,
    text_player_keyboard, // "%i" is the player; then the three computer levels
    text_player_easy,
    text_player_normal,
    text_player_hard,
    text_play_alone,
    // The play-alone menu: fly, then three lines that are pressed through
    // their values ("%s" is the value).
    text_alone_fly,
    text_alone_style,
    text_alone_level,
    text_alone_playfields,
    text_level_easy, // the computer's levels in the play-alone menu
    text_level_normal,
    text_level_hard,
    text_playfields_shooting, // which playfields play alone draws from
    text_playfields_flags,
    text_playfields_any,
    // The boxes when one player flies against the computer.
    text_you_win_round,
    text_computer_wins_round,
    text_you_win,
    text_computer_wins,
    // The banner over the lone player's view as a match starts.
    text_banner_you,
    text_banner_keys, // over the four keys
    // The options menu's window lines, pressed through their values ("%s").
    text_screen,
    text_screen_window,
    text_screen_full,
    text_scaling,
    text_scaling_sharp,
    text_scaling_smooth,
    // Options > Players for a player on a pad: "%i" is the player, then
    // "%s" the pad's name, or the second text when the pad has none.
    text_player_pad,
    text_pad_unnamed, // "%i" is the pad
    text_id_count,
};
