# A person at the installed program: reads the window as a screen reader does, over AT-SPI,
# and uses it with the X server's real mouse and keys (xdotool), at the places the reader gives.
import os
import subprocess
import time

import gi

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
KEYS = os.path.join(HERE, '..', 'testkit', 'virtual-display.sh')

# The window's buttons in the order the reader lists them, whatever the language.
BUTTONS = ['btbRandom', 'btbTestPrime', 'btbLoadPrimes', 'btbFactorPrimes', 'btbBreak', 'btbCalculator', 'btbClose']
# Menus and their items by place (separators left out), whatever the language.
MENUS = [['ActCalculator', 'ActClose'],
         ['ActRandom', 'ActTestPrime', 'ActLoadPrimes', 'ActFactorPrimes', 'ActBreak'],
         ['ActEnglish', 'ActSpanish', 'ActFrench', 'ActPortuguese'],
         ['ActUpdates', 'ActAbout']]
FOCUSABLE = ['edtNumber', *BUTTONS, 'JvStringGrid1', 'ListBox1']
MENU_OF = {item: (m, i) for m, items in enumerate(MENUS) for i, item in enumerate(items)}


class Failure(Exception):
    pass


def until(condition, timeout=5.0, step=0.05):
    """The condition's first true value within the timeout, else None."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


def has(node, state):
    try:
        return node.get_state_set().contains(state)
    except Exception:
        return False


def walk(node, role=None):
    """The node and everything under it, depth first, in the reader's order."""
    found = []
    stack = [node]
    while stack:
        n = stack.pop()
        if n is None:
            continue
        try:
            kind = n.get_role_name()
            if role is None or kind == role:
                found.append(n)
            # A list's and a table's rows are read through their own interfaces.
            count = 0 if kind in ('list', 'table') else n.get_child_count()
        except Exception:
            continue
        stack.extend(n.get_child_at_index(i) for i in reversed(range(count)))
    return found


def text_of(node):
    """What an entry holds, or what a label or button says."""
    try:
        return Atspi.Text.get_text(node, 0, -1) if node.get_role_name() == 'text' else node.get_name()
    except Exception:
        return None


class Program:
    """One run of the installed program, seen and used as a person does."""

    def __init__(self, folder, env, log):
        self.log = open(log, 'wb')
        self.process = subprocess.Popen(['./Orvanta'], cwd=folder, env=env, stdout=self.log,
                                        stderr=subprocess.STDOUT)
        self.app = until(self._find_app, 20)
        if not self.app:
            raise Failure('the program did not reach the accessibility bus')
        self.app.set_cache_mask(Atspi.Cache.NONE)
        if not until(lambda: self.frame() and has(self.frame(), Atspi.StateType.SHOWING), 10):
            raise Failure('the main window did not show')
        windows = until(lambda: subprocess.run(
            ['xdotool', 'search', '--onlyvisible', '--pid', str(self.process.pid), '--name', '^Orvanta$'],
            capture_output=True, text=True).stdout.split(), 10)
        self.window = windows[0] if windows else None
        self.nodes = self.controls()
        self.items = self.menus()
        if len(self.nodes) != len(BUTTONS) + 5:
            raise Failure('the reader shows only %s' % sorted(self.nodes))
        until(self.focus_name, 5)

    def _find_app(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            a = desktop.get_child_at_index(i)
            try:
                if a and a.get_process_id() == self.process.pid:
                    return a
            except Exception:
                pass
        return None

    def alive(self):
        return self.process.poll() is None

    def end(self, timeout=10):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()

    # --- reading ---
    def windows(self):
        try:
            return [self.app.get_child_at_index(i) for i in range(self.app.get_child_count())]
        except Exception:
            return []

    def frame(self):
        for w in self.windows():
            try:
                if w.get_role_name() == 'frame':
                    return w
            except Exception:
                pass
        return None

    def boxes(self):
        """The boxes showing over the window: (title, texts, node)."""
        found = []
        for w in self.windows():
            try:
                if w.get_role_name() in ('dialog', 'alert') and has(w, Atspi.StateType.SHOWING):
                    texts = [n.get_name() for n in walk(w, 'label') if n.get_name()]
                    found.append((w.get_name(), texts, w))
            except Exception:
                pass
        return found

    def controls(self):
        """The window's controls by their own names, from one walk of the reader's tree."""
        found = {}
        buttons = []
        for n in walk(self.frame()):
            try:
                role, name = n.get_role_name(), n.get_name() or ''
            except Exception:
                continue
            if role == 'push button':
                buttons.append(n)
            elif role == 'text':
                found.setdefault('edtNumber', n)
            elif role == 'table':
                found.setdefault('JvStringGrid1', n)
            elif role == 'list':
                found.setdefault('ListBox1', n)
            elif role == 'label' and name.startswith('Total'):
                found.setdefault('lblTotal', n)
            elif role == 'label' and name == 'Factorização:':
                found['lblDecompose'] = n.get_parent().get_child_at_index(2)
        if len(buttons) == len(BUTTONS):
            found.update(zip(BUTTONS, buttons))
        return found

    def control(self, name):
        node = self.nodes.get(name)
        if node is None:
            raise Failure('the reader shows no %s' % name)
        return node

    def focus_name(self):
        """Which of the focusable controls has the focus, or None."""
        return next((name for name in FOCUSABLE if has(self.nodes.get(name), Atspi.StateType.FOCUSED)), None)

    def text(self, name):
        return text_of(self.control(name))

    def enabled(self, name):
        return has(self.control(name), Atspi.StateType.ENABLED)

    def history(self):
        """The history table's rows below its title row, as lists of cell texts."""
        table = self.control('JvStringGrid1')
        columns = Atspi.Table.get_n_columns(table)
        return [[Atspi.Table.get_accessible_at(table, r, c).get_name() for c in range(columns)]
                for r in range(1, Atspi.Table.get_n_rows(table))]

    def list_count(self):
        return self.control('ListBox1').get_child_count()

    def menus(self):
        """Each menu command's menu title and item, by their places."""
        bar = next(iter(walk(self.frame(), 'menu bar')))
        found = {}
        for m, commands in enumerate(MENUS):
            title = bar.get_child_at_index(m)
            items = walk(title.get_child_at_index(0), 'menu item')
            found.update((command, (title, item)) for command, item in zip(commands, items))
        return found

    def menu_item(self, command):
        return self.items[command]

    # --- using ---
    def keys(self, *names):
        """Presses each key in turn with the display's own helper."""
        subprocess.run(['bash', '-c', '. "$0"; keys "$@"', KEYS, *names], check=True)

    def type(self, digits):
        subprocess.run(['xdotool', 'type', '--delay', '60', digits], check=True)
        time.sleep(0.15)

    def click(self, node, double=False):
        e = node.get_extents(Atspi.CoordType.SCREEN)
        if e.width <= 0 or e.height <= 0:
            raise Failure('%s %r is not on the screen' % (node.get_role_name(), node.get_name()))
        x, y = e.x + e.width // 2, e.y + e.height // 2
        clicks = ['click', '--repeat', '2', '--delay', '90', '1'] if double else ['click', '1']
        # No --sync: it waits for a move that never comes when the pointer is there already.
        subprocess.run(['xdotool', 'mousemove', str(x), str(y), *clicks], check=True)
        time.sleep(0.15)

    def give_keyboard(self):
        """What a window manager does when a box closes: the keyboard back to the main window."""
        if self.window:
            subprocess.run(['xdotool', 'windowfocus', '--sync', self.window], capture_output=True)

    def tab_to(self, name, presses=12):
        """Tab until the control has the focus, as a person watching it would."""
        target = self.control(name)
        for _ in range(presses):
            if has(target, Atspi.StateType.FOCUSED):
                return
            self.keys('Tab')
        if not has(target, Atspi.StateType.FOCUSED):
            raise Failure('Tab never reached %s (the focus is on %s)' % (name, self.focus_name()))

    def choose_by_mouse(self, command):
        title, item = self.menu_item(command)
        self.click(title)
        if not until(lambda: has(item, Atspi.StateType.SHOWING), 3):
            raise Failure('the menu of %s did not open' % command)
        self.click(item)

    def choose_by_keys(self, command, last='Return'):
        """F10 opens the first menu; Right to the menu, Down to the item, then Return."""
        m, _ = MENU_OF[command]
        self.keys('F10', *['Right'] * m)
        title, item = self.menu_item(command)
        if not until(lambda: has(title.get_child_at_index(0), Atspi.StateType.SHOWING), 3):
            raise Failure('F10 and Right did not open the menu of %s' % command)
        for _ in range(len(MENUS[m]) + 1):
            if has(item, Atspi.StateType.FOCUSED):
                break
            self.keys('Down')
        if not has(item, Atspi.StateType.FOCUSED):
            self.keys('Escape', 'Escape')
            raise Failure('the arrows never reached the menu item of %s' % command)
        if last:
            self.keys(last)
