// The desktop's message boxes: a message with OK, a question with its
// answers. Closing the box by Escape gives the answer the desktop's close
// box would (the last, "Prekid" or "Ne").

const box = () => document.getElementById('poruka') as HTMLDialogElement;

export function ask(text: string, answers: string[], onEscape: number): Promise<number> {
  const dialog = box();
  (document.getElementById('poruka_tekst') as HTMLElement).textContent = text;
  const row = document.getElementById('poruka_dugmad') as HTMLElement;
  row.replaceChildren();
  return new Promise((resolve) => {
    const done = (i: number) => {
      dialog.removeEventListener('cancel', cancel);
      dialog.close();
      resolve(i);
    };
    const cancel = (e: Event) => {
      e.preventDefault();
      done(onEscape);
    };
    answers.forEach((a, i) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = a;
      b.dataset.key = a[0].toLowerCase();
      b.addEventListener('click', () => done(i));
      row.append(b);
    });
    dialog.addEventListener('cancel', cancel);
    dialog.showModal();
    (row.firstElementChild as HTMLElement | null)?.focus();
  });
}

export async function say(text: string): Promise<void> {
  await ask(text, ['OK'], 0);
}

// A notice that waits for no answer (the puzzle solved): shown under the
// window, where it covers nothing, until OK or the next puzzle.
export function notice(text: string): void {
  const box = document.getElementById('obavestenje') as HTMLElement;
  (document.getElementById('obavestenje_tekst') as HTMLElement).textContent = text;
  box.hidden = false;
  // Under a window taller than the screen it would be out of sight.
  box.scrollIntoView({ block: 'nearest' });
}

export function hideNotice(): void {
  (document.getElementById('obavestenje') as HTMLElement).hidden = true;
}

document.getElementById('obavestenje_ok')?.addEventListener('click', hideNotice);
