# Every command of the installed program's main window, in every way a person reaches it: a
# click on its button, Space and Return on the button reached with Tab, its menu item by mouse
# and by keyboard (F10, arrows, Return). Each row says what the person must see afterwards.
#   journey.py PROGRAM-FOLDER SLOW-PROGRAM-FOLDER WORK-FOLDER [ROWS]
# ROWS, a regular expression, picks the rows and cases whose label it finds, for a look at a
# few ("ActRandom", "by menu-keys").
import csv
import os
import re
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from person import Atspi, Failure, Program, has, until, walk  # noqa: E402
from quick import quick_cases, run_quick  # noqa: E402

folder, slow_folder, work = sys.argv[1:4]
picked = re.compile(sys.argv[4] if len(sys.argv) > 4 else '')

TIME = re.compile(r'^\d\d:\d\d:\d\d\.\d\d\d$')
PRIME, NOT_PRIME = 'O número "%s" é PRIMO!', 'O número "%s" NÃO É primo!'
INFORMATION, ATTENTION = 'Informação', 'Atenção'
STOPPED = 'A execução foi interrompida pelo utilizador.'
NO_UPDATE = 'Não há nova versão disponível.'
ABOUT = 'Sobre o programa...'
BUTTON_OF = {'ActClose': 'btbClose', 'ActTestPrime': 'btbTestPrime', 'ActLoadPrimes': 'btbLoadPrimes',
             'ActFactorPrimes': 'btbFactorPrimes', 'ActCalculator': 'btbCalculator', 'ActRandom': 'btbRandom',
             'ActBreak': 'btbBreak'}
LANGUAGE_ITEMS = ['ActEnglish', 'ActSpanish', 'ActFrench', 'ActPortuguese']


def tested(n, answer):
    return {'box': (INFORMATION, answer % n), 'entry': n, 'row': [n, 'Primo?', TIME, '']}


def listed(n, total):
    return {'total': 'Total = %d' % total, 'listed': total, 'entry': n, 'row': [n, 'Números primos', TIME, '']}


def factored(n, factors):
    return {'decompose': '%s = %s' % (n, factors), 'entry': n, 'row': [n, 'Factorização', TIME, factors]}


def language(close_caption, item):
    return {'caption': ('btbClose', close_caption), 'off': item, 'row': None}


RANDOM = {'entry': 'random', 'focus': 'elsewhere', 'row': None, 'settle': 1.0}
# From the menu the focus stays in the entry, which is not entered again.
RANDOM_BY_MENU = {'entry': 'random', 'row': None, 'settle': 1.0}
# A listing gives the focus back to where it started from.
STOP = {'box': (INFORMATION, STOPPED), 'total': 'Total = 0', 'listed': 0, 'row': None, 'focus': 'btbLoadPrimes',
        'enabled': {'btbBreak': False, 'edtNumber': True}}
# The suite's build carries no update key, and says so rather than "up to date".
NO_KEY = ('Esta cópia do Orvanta foi compilada sem a chave de actualização do fabricante, pelo que não pode '
          'procurar novas versões.')
UPDATES = {'box': (INFORMATION, NO_KEY), 'close': 'click', 'row': None}
CLOSED = {'ends': True}

# given: the entry's number typed first ('' empties it), 'factorized' (a decomposition
# shows), 'listing' (a listing of the slow library runs). The focus afterwards is the
# control that had it before the command unless the row says otherwise.
ROWS = [
    # start, command, way, given, expected
    ('main', 'ActTestPrime', 'click', '7', tested('7', PRIME)),
    ('main', 'ActTestPrime', 'space', '12', dict(tested('12', NOT_PRIME), close='Escape')),
    ('main', 'ActTestPrime', 'return', '13', dict(tested('13', PRIME), close='click')),
    ('main', 'ActTestPrime', 'menu-mouse', '9', tested('9', NOT_PRIME)),
    ('main', 'ActTestPrime', 'menu-keys', '97', dict(tested('97', PRIME), close='Escape')),
    ('main', 'ActLoadPrimes', 'click', '100', listed('100', 25)),
    ('main', 'ActLoadPrimes', 'space', '10', listed('10', 4)),
    ('main', 'ActLoadPrimes', 'return', '30', listed('30', 10)),
    ('main', 'ActLoadPrimes', 'menu-mouse', '50', listed('50', 15)),
    ('main', 'ActLoadPrimes', 'menu-keys', '1000', listed('1000', 168)),
    ('main', 'ActCalculator', 'click', '', {'enabled': {'btbCalculator': False}, 'calculator': 0, 'row': None,
                                            'focus': 'edtNumber', 'settle': 0.5}),
    ('main', 'ActFactorPrimes', 'click', '12', factored('12', '2 x 2 x 3')),
    ('main', 'ActFactorPrimes', 'space', '360', factored('360', '2 x 2 x 2 x 3 x 3 x 5')),
    ('main', 'ActFactorPrimes', 'return', '97', factored('97', '97')),
    ('main', 'ActFactorPrimes', 'menu-mouse', '1001', factored('1001', '7 x 11 x 13')),
    ('main', 'ActFactorPrimes', 'menu-keys', '64', factored('64', '2 x 2 x 2 x 2 x 2 x 2')),
    ('main', 'ActCalculator', 'click', 'factorized', {'calculator': 1, 'row': None}),
    ('main', 'ActCalculator', 'space', 'factorized', {'calculator': 1, 'row': None}),
    ('main', 'ActCalculator', 'return', 'factorized', {'calculator': 1, 'row': None}),
    ('main', 'ActCalculator', 'menu-mouse', 'factorized', {'calculator': 1, 'row': None}),
    ('main', 'ActCalculator', 'menu-keys', 'factorized', {'calculator': 1, 'row': None}),
    ('main', 'ActRandom', 'click', '', RANDOM),
    ('main', 'ActRandom', 'space', '', RANDOM),
    ('main', 'ActRandom', 'return', '', RANDOM),
    ('main', 'ActRandom', 'menu-mouse', '', RANDOM_BY_MENU),
    ('main', 'ActRandom', 'menu-keys', '', RANDOM_BY_MENU),
    ('main', 'ActAbout', 'menu-mouse', '12', {'box': (ABOUT, None), 'modal': True, 'close': 'Escape', 'entry': '12',
                                              'row': None}),
    ('main', 'ActAbout', 'menu-keys', '12', {'box': (ABOUT, None), 'modal': True, 'close': 'click', 'entry': '12',
                                             'row': None}),
    ('main', 'ActUpdates', 'menu-mouse', None, UPDATES),
    ('main', 'ActUpdates', 'menu-keys', None, dict(UPDATES, close='Return')),
    ('main', 'ActEnglish', 'menu-mouse', None, language('Close', 'ActEnglish')),
    ('main', 'ActFrench', 'menu-keys', None, language('Fermer', 'ActFrench')),
    ('main', 'ActSpanish', 'menu-mouse', None, language('Cerrar', 'ActSpanish')),
    ('main', 'ActPortuguese', 'menu-keys', None, language('Fechar', 'ActPortuguese')),
    ('main', 'ActEnglish', 'menu-keys', None, language('Close', 'ActEnglish')),
    ('main', 'ActFrench', 'menu-mouse', None, language('Fermer', 'ActFrench')),
    ('main', 'ActSpanish', 'menu-keys', None, language('Cerrar', 'ActSpanish')),
    ('main', 'ActPortuguese', 'menu-mouse', None, language('Fechar', 'ActPortuguese')),
    # Stop is on from the start until the first listing ends; then only while one runs.
    ('slow', 'ActBreak', 'click', None, {'total': 'Total = 0', 'row': None, 'settle': 0.5}),
    ('slow', 'ActLoadPrimes', 'click', '2000', dict(listed('2000', 303), enabled={'btbBreak': False})),
    ('slow', 'ActBreak', 'click', 'listing', STOP),
    ('slow', 'ActBreak', 'space', 'listing', dict(STOP, close='Escape')),
    ('slow', 'ActBreak', 'return', 'listing', dict(STOP, close='click')),
    ('slow', 'ActBreak', 'menu-mouse', 'listing', STOP),
    ('slow', 'ActBreak', 'menu-keys', 'listing', STOP),
    ('close', 'ActClose', 'click', '12', CLOSED),
    ('close', 'ActClose', 'space', '12', CLOSED),
    ('close', 'ActClose', 'return', '12', CLOSED),
    ('close', 'ActClose', 'menu-mouse', '12', CLOSED),
    ('close', 'ActClose', 'menu-keys', '12', CLOSED),
]


class Journey:
    def __init__(self):
        self.failures = []
        self.passed = 0
        self.calculator = os.path.join(work, 'calculator-started')
        bin_folder = os.path.join(work, 'bin')
        os.makedirs(bin_folder, exist_ok=True)
        fake = os.path.join(bin_folder, 'gnome-calculator')
        with open(fake, 'w') as f:
            f.write('#!/bin/sh\necho started >> "%s"\n' % self.calculator)
        os.chmod(fake, 0o755)
        # A port nothing listens on: the update server cannot be asked.
        with socket.socket() as s:
            s.bind(('127.0.0.1', 0))
            port = s.getsockname()[1]
        self.env = dict(os.environ, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1',
                        PATH=bin_folder + os.pathsep + os.environ.get('PATH', ''),
                        ORVANTA_UPDATE_URL='http://127.0.0.1:%d/wuOrvanta/Orvanta.INF' % port)

    def start(self, where):
        for name in ('settings.ini', 'Historical.txt'):
            if os.path.exists(os.path.join(where, name)):
                os.remove(os.path.join(where, name))
        return Program(where, self.env, os.path.join(work, 'output-%d.txt' % time.monotonic_ns()))

    def picks(self, name):
        return bool(picked.search(name))

    def calculator_starts(self):
        if not os.path.exists(self.calculator):
            return 0
        with open(self.calculator) as f:
            return len(f.read().split())

    def check(self, what, ok, said):
        if ok:
            self.passed += 1
        else:
            self.failures.append('%s: %s' % (what, said))
            print('FAIL %s: %s' % (what, said), flush=True)

    # --- the person's ways ---
    def enter(self, p, digits):
        # A click into the entry empties it, as every visit does; out of it first.
        if p.focus_name() == 'edtNumber':
            p.keys('Tab')
        p.click(p.control('edtNumber'))
        if not until(lambda: p.focus_name() == 'edtNumber' and p.text('edtNumber') == '', 3):
            raise Failure('a click into the entry left it at %r, focus on %s' % (p.text('edtNumber'), p.focus_name()))
        if digits:
            p.type(digits)

    def prepare(self, p, command, way, given):
        if given == 'factorized':
            if not p.text('lblDecompose'):
                self.prepare(p, 'ActFactorPrimes', 'click', '12')
                p.click(p.control('btbFactorPrimes'))
                if not until(lambda: p.text('lblDecompose'), 5):
                    raise Failure('the factorization before it showed nothing')
        elif given == 'listing':
            self.prepare(p, 'ActLoadPrimes', 'click', '2000000')
            p.click(p.control('btbLoadPrimes'))
            if not until(lambda: p.enabled('btbBreak') and not p.enabled('edtNumber'), 5):
                raise Failure('no listing runs (Stop enabled: %s)' % p.enabled('btbBreak'))
        elif given is not None:
            self.enter(p, given)
        if way in ('space', 'return'):
            p.tab_to(BUTTON_OF[command])
        return BUTTON_OF[command] if way in ('click', 'space', 'return') else p.focus_name()

    def use(self, p, command, way):
        if way == 'click':
            p.click(p.control(BUTTON_OF[command]))
        elif way in ('space', 'return'):
            p.keys({'space': 'space', 'return': 'Return'}[way])
        elif way == 'menu-mouse':
            p.choose_by_mouse(command)
        else:
            p.choose_by_keys(command)

    def close_box(self, p, how, box):
        if how == 'click':
            ok = [n for n in walk_buttons(box) if n.get_name() == 'OK']
            if not ok:
                raise Failure('the box has no OK button')
            p.click(ok[0])
        else:
            p.keys(how)
        if not until(lambda: not p.boxes(), 3):
            raise Failure('%s did not close the box' % how)
        p.give_keyboard()

    def tidy(self, p):
        # A row that failed may leave a box or a menu open; the next row starts clean.
        for _ in range(3):
            boxes = p.boxes()
            if not boxes:
                break
            ok = [n for n in walk_buttons(boxes[0][2]) if n.get_name() == 'OK']
            if ok:
                p.click(ok[0])
            else:
                p.keys('Escape')
            until(lambda: len(p.boxes()) < len(boxes), 2)
        p.keys('Escape')
        p.give_keyboard()

    # --- one row ---
    def row(self, p, command, way, given, expected):
        name = label(command, way)
        began = time.monotonic()
        rows_before = p.history()
        starts_before = self.calculator_starts()
        origin = self.prepare(p, command, way, given)
        self.use(p, command, way)
        said = []

        if 'box' in expected:
            title, text = expected['box']
            boxes = until(p.boxes, 5)
            if not boxes:
                said.append('no box opened (expected "%s")' % title)
            else:
                seen_title, texts, box = boxes[0]
                if seen_title != title:
                    said.append('the box is titled %r, not %r' % (seen_title, title))
                if text and text.startswith('not '):
                    if any(text[4:] in t for t in texts):
                        said.append('the box says %r' % texts)
                elif text and text not in texts:
                    said.append('the box says %r, not %r' % (texts, text))
                if expected.get('modal'):
                    # A click into the entry beside the box: a window it blocks does not empty it.
                    entry = p.text('edtNumber')
                    if covers(box, p.control('edtNumber')):
                        raise Failure('the box covers the entry')
                    p.click(p.control('edtNumber'))
                    time.sleep(0.3)
                    if p.text('edtNumber') != entry or not p.boxes():
                        said.append('the window beside the box took a click into the entry')
                self.close_box(p, expected.get('close', 'Return'), box)
        self.wait_for(p, expected, rows_before, starts_before, origin, said)
        if expected.get('settle') and not said:
            # What the next idle time does to it stays too, and what should not come stays away.
            time.sleep(expected['settle'])
            self.wait_for(p, expected, rows_before, starts_before, origin, said, timeout=0)
        if 'box' not in expected and p.boxes():
            said.append('a box opened: %r' % [b[:2] for b in p.boxes()])
        self.check(name, not said, '; '.join(said))
        print('%-32s %.1f s' % (name, time.monotonic() - began), flush=True)

    def wait_for(self, p, expected, rows_before, starts_before, origin, said, timeout=3):
        def differences():
            seen = []
            want = expected.get('entry')
            entry = p.text('edtNumber')
            if want == 'random':
                if not (entry.isdigit() and 1 <= int(entry) <= 100000000):
                    seen.append('the entry reads %r, not a number from 1 to 100000000' % entry)
            elif want is not None and entry != want:
                seen.append('the entry reads %r, not %r' % (entry, want))
            focus = p.focus_name()
            want = expected.get('focus', origin)
            if want == 'elsewhere':
                if focus in (None, 'edtNumber', 'JvStringGrid1') or not p.enabled(focus):
                    seen.append('the focus is on %s' % focus)
            elif focus != want:
                seen.append('the focus is on %s, not %s' % (focus, want))
            for name, text in [('lblTotal', expected.get('total')), ('lblDecompose', expected.get('decompose'))]:
                if text is not None and p.text(name) != text:
                    seen.append('%s reads %r, not %r' % (name, p.text(name), text))
            if 'listed' in expected and p.list_count() != expected['listed']:
                seen.append('the list holds %d lines, not %d' % (p.list_count(), expected['listed']))
            if 'row' in expected:
                rows = p.history()
                want = [] if expected['row'] is None else [expected['row']]
                new = rows[len(rows_before):]
                if rows[:len(rows_before)] != rows_before or not rows_match(new, want):
                    seen.append('the history gained %r' % new if new else 'the history gained no row')
            for name, on in expected.get('enabled', {}).items():
                if p.enabled(name) != on:
                    seen.append('%s is %s' % (name, 'disabled' if on else 'enabled'))
            if 'calculator' in expected:
                started = self.calculator_starts() - starts_before
                if started != expected['calculator']:
                    seen.append('the calculator started %d times' % started)
            if 'caption' in expected:
                name, caption = expected['caption']
                if p.control(name).get_name() != caption:
                    seen.append('%s reads %r, not %r' % (name, p.control(name).get_name(), caption))
            if 'off' in expected:
                for item in LANGUAGE_ITEMS:
                    if has(p.menu_item(item)[1], Atspi.StateType.ENABLED) == (item == expected['off']):
                        seen.append('the menu item of %s is %s' % (item, 'on' if item == expected['off'] else 'off'))
            if not p.alive():
                seen.append('the program ended')
            return seen
        seen = differences()
        end = time.monotonic() + timeout
        while seen and time.monotonic() < end and p.alive():
            time.sleep(0.1)
            seen = differences()
        said.extend(seen)

    def closing_row(self, command, way, given):
        name = label(command, way)
        p = self.start(folder)
        try:
            self.prepare(p, 'ActFactorPrimes', 'click', given)
            p.click(p.control('btbFactorPrimes'))
            until(lambda: p.history(), 5)
            rows = p.history()
            self.prepare(p, command, way, None)
            self.use(p, command, way)
            status = p.end(10)
            said = []
            if status is None:
                said.append('the program did not end')
            elif status != 0:
                said.append('the program ended with exit code %d' % status)
            saved = history_file(os.path.join(folder, 'Historical.txt'))
            if saved != rows:
                said.append('Historical.txt holds %r, not the rows %r' % (saved, rows))
            self.check(name, not said, '; '.join(said))
        finally:
            p.kill()


def label(command, way):
    return '%s by %s' % (command, way)


def rows_of(start):
    return [r for r in ROWS if r[0] == start and picked.search(label(r[1], r[2]))]


def walk_buttons(box):
    return walk(box, 'push button')


def covers(box, control):
    b, c = (n.get_extents(Atspi.CoordType.SCREEN) for n in (box, control))
    x, y = c.x + c.width // 2, c.y + c.height // 2
    return b.x <= x < b.x + b.width and b.y <= y < b.y + b.height


def rows_match(rows, wanted):
    if len(rows) != len(wanted):
        return False
    for row, want in zip(rows, wanted):
        for cell, w in zip(row, want):
            if not (w.match(cell) if hasattr(w, 'match') else cell == w):
                return False
    return True


def history_file(path):
    """The rows of a history file below its title row, or None when there is none."""
    if not os.path.exists(path):
        return None
    with open(path, 'rb') as f:
        data = f.read()
    try:
        text = data.decode('utf-8-sig')
    except UnicodeDecodeError:
        text = data.decode('latin-1')
    lines = text.split('\r\n')[2:]
    return [row + [''] * (4 - len(row)) for row in csv.reader(lines[1:]) if row]


def main():
    journey = Journey()
    began = time.monotonic()
    for case in quick_cases('fresh'):
        if journey.picks(case[0]):
            p = journey.start(folder)
            try:
                run_quick(journey, p, [case])
            finally:
                p.kill()
    for start in ('main', 'slow'):
        p = journey.start(folder if start == 'main' else slow_folder)
        try:
            for _, command, way, given, expected in rows_of(start):
                try:
                    journey.row(p, command, way, given, expected)
                except Failure as failure:
                    journey.check(label(command, way), False, str(failure))
                journey.tidy(p)
                if not p.alive():
                    journey.check('the program', False, 'ended during %s by %s' % (command, way))
                    break
            if p.alive():
                run_quick(journey, p, quick_cases(start))
        finally:
            p.kill()
    for _, command, way, given, _ in rows_of('close'):
        try:
            journey.closing_row(command, way, given)
        except Failure as failure:
            journey.check(label(command, way), False, str(failure))
    print('journey: %d passed, %d failed in %.0f s' % (journey.passed, len(journey.failures),
                                                         time.monotonic() - began))
    for failure in journey.failures:
        print('  FAILED %s' % failure)
    return 1 if journey.failures else 0


if __name__ == '__main__':
    sys.exit(main())
