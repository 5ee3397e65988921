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
