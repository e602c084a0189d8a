# Quick input on the installed program: a Return pressed right after a box or a menu has
# closed, and double clicks on the task buttons, which must neither nest tasks nor lose rows.
import re
import subprocess
import time

from person import BUTTONS, Failure, has, until, walk, text_of, Atspi


def press_at(p, moment, key='Return'):
    """Presses the key once the monotonic clock has reached the moment."""
    time.sleep(max(0.0, moment - time.monotonic()))
    pressed = time.monotonic()
    p.keys(key)
    return pressed


def closed_by_return_after_menu(*delays):
    """Tasks > test by keyboard, then a Return each delay after the one that chose it."""
    def case(journey, p):
        journey.enter(p, '7')
        said = []
        for delay in delays:
            p.choose_by_keys('ActTestPrime', last=None)
            chosen = press_at(p, 0)
            if not until(p.boxes, 5):
                return 'Tasks > test by keyboard opened no box'
            press_at(p, chosen + delay)
            if not until(lambda: not p.boxes(), 0.5):
                said.append('the Return %.1f s after choosing from the menu left the box open' % delay)
                journey.tidy(p)
            p.give_keyboard()
        return '; '.join(said)
    return case


def focus_window_named(p, title):
    """Gives the keyboard to the window of that title (the display holds only the program), as a
    window manager would."""
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--name',
                            '^%s$' % re.escape(title)], capture_output=True, text=True).stdout.split()
    if found:
        subprocess.run(['xdotool', 'windowfocus', '--sync', found[0]], capture_output=True)


def closed_by_return_after_a_lost_release(journey, p):
    """Tasks > test by keyboard, its Return let go while the keyboard is still on the window
    the box now blocks, as when the box takes the keyboard late: the race that loses the
    release, made certain. A new press right after must close the box."""
    journey.enter(p, '7')
    p.choose_by_keys('ActTestPrime', last=None)
    subprocess.run(['xdotool', 'keydown', 'Return'], check=True)
    boxes = until(p.boxes, 5)
    p.give_keyboard()
    subprocess.run(['xdotool', 'keyup', 'Return'], check=True)
    if not boxes:
        return 'Tasks > test by keyboard opened no box'
    focus_window_named(p, boxes[0][0])
    time.sleep(0.3)
    p.keys('Return')
    if not until(lambda: not p.boxes(), 0.5):
        journey.tidy(p)
        return 'the Return 0.3 s after the one whose release went astray left the box open'
    p.give_keyboard()
    return ''


def return_after_box(journey, p):
    journey.enter(p, '7')
    p.tab_to('btbTestPrime')
    p.keys('Return')
    if not until(p.boxes, 5):
        return 'Return on the test button opened no box'
    closed = press_at(p, 0)
    if not until(lambda: not p.boxes(), 2):
        return 'Return did not close the answer box'
    # A window manager gives the window the keyboard back as the box goes.
    p.give_keyboard()
    press_at(p, closed + 0.3)
    if not until(p.boxes, 2):
        return 'the Return right after the box closed was not taken'
    p.keys('Return')
    until(lambda: not p.boxes(), 2)
    p.give_keyboard()


def return_after_menu(close):
    """A menu opened and closed again, by a click on its title or by F10; then Return."""
    def case(journey, p):
        journey.enter(p, '7')
        p.tab_to('btbTestPrime')
        title, item = p.menu_item('ActTestPrime')
        if close == 'click':
            p.click(title)
        else:
            p.keys('F10')
        popup = title.get_parent().get_child_at_index(0).get_child_at_index(0) if close == 'F10' else item
        if not until(lambda: has(popup, Atspi.StateType.SHOWING), 3):
            return 'the menu did not open'
        closed = press_at(p, 0, 'F10') if close == 'F10' else time.monotonic()
        if close == 'click':
            p.click(title)
        until(lambda: not has(popup, Atspi.StateType.SHOWING), 2)
        press_at(p, closed + 0.3)
        if not until(p.boxes, 2):
            return 'the Return right after the menu closed was not taken (focus on %s)' % p.focus_name()
        p.keys('Return')
        until(lambda: not p.boxes(), 2)
        p.give_keyboard()
    return case


def double_click(button, number, wanted, most, after=None):
    """A double click: at most `most` rows, each of them `wanted`; one box at a time."""
    def case(journey, p):
        journey.enter(p, number)
        before = p.history()
        p.click(p.control(button), double=True)
        time.sleep(0.5)
        said = []
        boxes = p.boxes()
        if len(boxes) > 1:
            said.append('%d boxes opened' % len(boxes))
        for _ in range(3):
            if not p.boxes():
                break
            p.keys('Return')
            until(lambda: not p.boxes(), 2)
            p.give_keyboard()
            time.sleep(0.3)
        if after:
            until(lambda: p.text(after[0]) == after[1], 30)
        time.sleep(0.3)
        rows = p.history()
        new = rows[len(before):]
        if not 1 <= len(new) <= most or any(row[:2] != wanted for row in new) or rows[:len(before)] != before:
            said.append('the history gained %r' % new)
        if after and p.text(after[0]) != after[1]:
            said.append('%s reads %r' % (after[0], p.text(after[0])))
        if not p.alive():
            said.append('the program ended')
        return '; '.join(said)
    return case


def refused_during_listing(journey, p):
    journey.prepare(p, 'ActBreak', 'click', 'listing')
    before = p.history()
    p.click(p.control('btbTestPrime'))
    p.click(p.control('btbFactorPrimes'))
    time.sleep(0.3)
    said = []
    if p.boxes():
        said.append('a box opened: %r' % [b[:2] for b in p.boxes()])
    p.click(p.control('btbBreak'))
    for _ in range(3):
        if not until(p.boxes, 3):
            break
        p.keys('Return')
        until(lambda: not p.boxes(), 2)
        p.give_keyboard()
    if p.history() != before:
        said.append('the history gained %r' % p.history()[len(before):])
    return '; '.join(said)


def status_hint(p):
    """What the status bar's hint panel says, as the reader has it: its first label."""
    bars = walk(p.frame(), 'status bar')
    labels = walk(bars[0], 'label') if bars else []
    if not labels:
        raise Failure('the reader shows no hint panel in a status bar')
    return text_of(labels[0]) or ''


def hint_follows_pointer(journey, p):
    """The real pointer moved over controls, with no click: each shows its own hint at once,
    and none shows once the pointer has left the window."""
    said, shown = [], {}
    for name in ['edtNumber', *BUTTONS[1:4], 'btbClose']:
        e = p.control(name).get_extents(Atspi.CoordType.SCREEN)
        subprocess.run(['xdotool', 'mousemove', str(e.x + e.width // 2), str(e.y + e.height // 2)], check=True)
        before = set(shown.values())
        hint = until(lambda: (lambda h: h if h and h not in before else None)(status_hint(p)), 0.8)
        if not hint:
            said.append('over %s the hint stayed %r' % (name, status_hint(p)))
        shown[name] = hint
    # The screen's corner: the window is centred, far from it.
    subprocess.run(['xdotool', 'mousemove', '2', '2'], check=True)
    if not until(lambda: status_hint(p) == '', 0.8):
        said.append('off the window the hint stayed %r' % status_hint(p))
    return '; '.join(said)


# Where each case runs: 'fresh' on a start of its own.
QUICK = [
    ('main', 'the status bar hint follows the real pointer', hint_follows_pointer),
    # A lost key release shows most on the first box of a run: four runs.
    *[('fresh', 'a Return 0.3 s, then 0.6 s, after a menu command opened a box closes it (run %d)' % n,
       closed_by_return_after_menu(0.3, 0.6)) for n in (1, 2, 3, 4)],
    ('main', 'a Return after one whose release went to the blocked window closes the box',
     closed_by_return_after_a_lost_release),
    ('main', 'a Return right after a box closed is taken', return_after_box),
    ('main', 'a Return right after a menu closed by a click is taken', return_after_menu('click')),
    ('main', 'a Return right after a menu closed by F10 is taken', return_after_menu('F10')),
    ('main', 'a double click on the test button', double_click('btbTestPrime', '7', ['7', 'Primo?'], 1)),
    ('main', 'a double click on the listing button',
     double_click('btbLoadPrimes', '100', ['100', 'Números primos'], 2, ('lblTotal', 'Total = 25'))),
    ('main', 'a double click on the factorization button',
     double_click('btbFactorPrimes', '12', ['12', 'Factorização'], 2, ('lblDecompose', '12 = 2 x 2 x 3'))),
    ('slow', 'task buttons clicked during a listing are refused', refused_during_listing),
    ('slow', 'a double click on the listing button starts one listing',
     double_click('btbLoadPrimes', '30000', ['30000', 'Números primos'], 1, ('lblTotal', 'Total = 3245'))),
]


def quick_cases(start):
    return [(name, case) for where, name, case in QUICK if where == start]


def run_quick(journey, p, cases):
    for name, case in cases:
        if not journey.picks(name):
            continue
        try:
            said = case(journey, p)
        except Failure as failure:
            said = str(failure)
        journey.check(name, not said, said)
        journey.tidy(p)
        if not p.alive():
            break
