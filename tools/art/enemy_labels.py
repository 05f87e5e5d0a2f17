#!/usr/bin/env python3
"""Draws the enemy book's label backgrounds into assets/sprites/UI/EnemyLabel/<kind>.svg: one
rounded pill per enemy kind and race, stretched to its text (nine-slice).

    python3 tools/art/enemy_labels.py
"""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "sprites", "UI", "EnemyLabel")
OUTLINE = "#0b0e1f"
# label: fill, shade
LABELS = {
    "normal": ("#9aa3b2", "#6b74a3"),
    "elite": ("#b565ff", "#8a3fd6"),
    "boss": ("#ff5468", "#c9324a"),
    "void": ("#7a5cff", "#5236c9"),
    "nature": ("#5fcf6b", "#3f9e4b"),
    "machine": ("#8fa0b8", "#5f6f8a"),
    "alien": ("#3fd0ff", "#2a96c9"),
    "ice": ("#9be8ff", "#5fbfe0"),
}


def pill(fill, shade):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="160" height="72" viewBox="0 0 160 72" '
            f'data-slice="30 36 30 36">'
            f'<rect x="4" y="8" width="152" height="60" rx="30" fill="{OUTLINE}" opacity=".3"/>'
            f'<rect x="4" y="4" width="152" height="60" rx="30" fill="{fill}" stroke="{OUTLINE}" stroke-width="6"/>'
            f'<path d="M22 46H138" stroke="{shade}" stroke-width="8" stroke-linecap="round"/>'
            f'<path d="M26 18H90" stroke="#ffffff" stroke-opacity=".35" stroke-width="6" stroke-linecap="round"/>'
            f'</svg>\n')


def main():
    os.makedirs(ROOT, exist_ok=True)
    for name, (fill, shade) in LABELS.items():
        with open(os.path.join(ROOT, f"{name}.svg"), "w") as f:
            f.write(pill(fill, shade))


if __name__ == "__main__":
    main()
