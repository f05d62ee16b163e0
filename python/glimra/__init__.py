"""glimra for strategy authors: the harness's clues, the protocol's serving loop and a
game to play without the harness. Standard library only; importable from the tree
(PYTHONPATH=python, or sys.path) with no install step.

    import glimra
    glimra.clues("crane", "react")   # ('n', '**a**', 'cr**e')
    glimra.marks("crane", "react")   # 'yyg.y', the real game's colours
    glimra.serve(my_strategy)        # speaks the protocol on stdin and stdout
"""
from .clues import EMPTY, NO_CLUES, clues, marks
from .game import DICTIONARY, MAX_TRIES, Game, Step, load_dictionary
from .protocol import VERSION, ProtocolError, serve

__all__ = ["EMPTY", "NO_CLUES", "clues", "marks", "DICTIONARY", "MAX_TRIES", "Game", "Step",
           "load_dictionary", "VERSION", "ProtocolError", "serve"]
