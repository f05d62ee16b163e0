#!/usr/bin/env python3
"""Random command streams through glimra-assist: each stream a game against a secret of
any tier, played with words of every tier and their true marks, among marks typed at
random, undo, new, refused, review, list, help and stray lines; in normal and hard mode, at
one thread and at four. Counts the runs that ended with status 0 and nothing on standard
error, and the streams whose output differs between the thread counts.

  bench/streams.py [--program PATH] [--streams N] [--lines N] [--seed S] [--jobs J] [--keep DIR]

PATH defaults to build/glimra-assist, run from the repository root on the shipped dictionary
and its tiers; build-asan/glimra-assist runs them under AddressSanitizer and
UndefinedBehaviorSanitizer, some fifty times slower (a stream of 200 lines reaches the rare
tiers' searches of 17,458 words)."""
import argparse
import concurrent.futures
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def marks(guess, secret):
    """The game's marks: greens first, then yellows while the secret has copies left."""
    out = ['.'] * 5
    left = {}
    for g, s in zip(guess, secret):
        if g != s:
            left[s] = left.get(s, 0) + 1
    for i, (g, s) in enumerate(zip(guess, secret)):
        if g == s:
            out[i] = 'g'
        elif left.get(g, 0) > 0:
            out[i] = 'y'
            left[g] -= 1
    return ''.join(out)


def stream(rng, tiers, count):
    secret = rng.choice(rng.choice(tiers))
    lines = []
    for _ in range(count):
        pick = rng.random()
        if pick < 0.45:
            word = rng.choice(rng.choice(tiers))
            lines.append(f'{word} {marks(word, secret)}')
        elif pick < 0.55:
            lines.append(''.join(rng.choice('gy.') for _ in range(5)))
        elif pick < 0.65:
            lines.append('refused')
        elif pick < 0.75:
            lines.append('undo')
        elif pick < 0.80:
            lines.append('new')
            secret = rng.choice(rng.choice(tiers))
        elif pick < 0.87:
            lines.append('review')
        elif pick < 0.92:
            lines.append(rng.choice(['list', 'help', 'hard', 'ggggg']))
        else:
            lines.append(''.join(chr(rng.randrange(32, 127)) for _ in range(rng.randrange(12))))
    return '\n'.join(lines) + '\nquit\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--program', default=os.path.join(ROOT, 'build', 'glimra-assist'))
    parser.add_argument('--streams', type=int, default=400)
    parser.add_argument('--lines', type=int, default=200)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--jobs', type=int, default=max(1, (os.cpu_count() or 2) // 2),
                        help='streams run at once (default: half the cores)')
    parser.add_argument('--keep', help='a folder for the streams that failed')
    args = parser.parse_args()
    if not os.access(args.program, os.X_OK):
        parser.error(f'no program {args.program}: build it first')
    tiers = []
    for suffix in ['', '-large', '-huge', '-insane']:
        with open(os.path.join(ROOT, f'dictionary{suffix}.txt'), encoding='ascii') as f:
            tiers.append(f.read().split())
    rng = random.Random(args.seed)
    env = dict(os.environ, ASAN_OPTIONS='detect_leaks=1', UBSAN_OPTIONS='print_stacktrace=1:halt_on_error=1')
    streams = [stream(rng, tiers, args.lines) for _ in range(args.streams)]

    def run(n):
        outs = []
        ok = True
        for threads in ['1', '4']:
            argv = [args.program, '--threads', threads] + (['--hard'] if n % 2 == 1 else [])
            done = subprocess.run(argv, input=streams[n], capture_output=True, text=True, cwd=ROOT, env=env)
            ok = ok and done.returncode == 0 and done.stderr == ''
            outs.append(done.stdout)
        return n, ok, outs[0] == outs[1]

    clean = differ = finished = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for n, ok, same in pool.map(run, range(args.streams)):
            finished += 1
            clean += ok
            differ += not same
            if (not ok or not same) and args.keep:
                os.makedirs(args.keep, exist_ok=True)
                with open(os.path.join(args.keep, f'stream-{n}.txt'), 'w', encoding='ascii') as f:
                    f.write(streams[n])
            print(f'\rstreams: {finished}/{args.streams}, clean {clean}, differing {differ}', end='',
                  file=sys.stderr, flush=True)
    print(file=sys.stderr)
    print(f'{clean} of {args.streams} streams of {args.lines} lines ran clean at 1 and 4 threads; '
          f'{differ} gave other output at 4 threads than at 1')
    return 0 if clean == args.streams and differ == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
