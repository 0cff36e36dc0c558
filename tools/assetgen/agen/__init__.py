"""Sorvella's asset generator: every picture, skeleton, particle description, sound and table
the game names, drawn and synthesised from code so the build needs no committed art."""
